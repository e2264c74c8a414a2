/*
 * Draws one sprite into the rectangle of the last layout, handing tint, flips, rotation and the
 * opacity already multiplied down the tree to the renderer.
 */
#include "UI/Widgets/Image.h"

#include <algorithm>

namespace Hearthly::Merge::Ui
{

Image::Image(std::string name, std::string sprite) : Widget(std::move(name)), Sprite(std::move(sprite))
{
}

void Image::DrawSelf(Platform::IRenderer& renderer, float alpha)
{
    if (Sprite.empty())
    {
        return;
    }
    Platform::RectF dest = ScreenRect();
    if (PreserveAspect)
    {
        // The largest centred square: 200 x 80 gives a side of 80, starting 60 pixels in.
        const float side = std::min(dest.W, dest.H);
        dest = {dest.CenterX() - side * 0.5f, dest.CenterY() - side * 0.5f, side, side};
    }
    Platform::SpriteStyle style;
    style.Tint = Tint;
    style.Alpha = alpha;
    style.RotationDeg = RotationDeg;
    style.FlipX = FlipX;
    style.FlipY = FlipY;
    renderer.DrawSprite(Sprite, dest, style);
}

} // namespace Hearthly::Merge::Ui
