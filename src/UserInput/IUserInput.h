#pragma once

#include "Platform/Event.h"
#include "Platform/Vector.h"

namespace Hearthly::Merge
{

// Pointer input reduced to a few events, in screen pixels (y down). The board controller, the
// camera and the characters subscribe to them on their own.
class IUserInput
{
public:
    virtual ~IUserInput() = default;

    // A single pointer went down.
    virtual Platform::Event<Platform::Vector2>& PointerDownInputReceived() = 0;
    // The last pointer went up, or an earlier pointer ends because a second finger came down.
    virtual Platform::Event<Platform::Vector2>& PointerUpInputReceived() = 0;
    // One pointer moved: position, delta.
    virtual Platform::Event<Platform::Vector2, Platform::Vector2>& InputMoveReceived() = 0;
    // A pinch or wheel zoom step; positive means fingers apart or the wheel forward.
    virtual Platform::Event<float>& InputScaleReceived() = 0;
    // A secondary-button drag (mouse only), along the screen's right and up axes.
    virtual Platform::Event<float, float>& InputRotateReceived() = 0;
};

} // namespace Hearthly::Merge
