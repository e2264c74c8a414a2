#pragma once

#include "Platform/Animation/Skeleton.h"
#include "Platform/IRenderer.h"
#include "Platform/Vector.h"

#include <string_view>

namespace Hearthly::Platform::Animation
{

// Draws a posed figure through IRenderer: each slot's picture on its bone, in draw order.
class SkeletonDrawer
{
public:
    SkeletonDrawer() = delete;

    // centre: the figure's origin in output pixels; pixelsPerUnit: pixels of one figure unit (the
    // figure's size); ownPicture stands in for slots that show the figure's own picture. alpha
    // multiplies every slot's, tint every slot's colour.
    static void Draw(IRenderer& renderer, const Skeleton& skeleton, Vector2 centre, float pixelsPerUnit,
                     std::string_view ownPicture, float alpha = 1.0f, Color tint = Color::White());
};

} // namespace Hearthly::Platform::Animation
