/*
 * Draws one sprite as a square centred on a screen position.
 */
#include "GameController/DragImage.h"

#include "Platform/IRenderer.h"

namespace Hearthly::Merge
{

void DragImage::Draw(Platform::IRenderer& renderer, float side) const
{
    // The negated comparison also turns away a side that is NaN.
    if (!_isVisible || _sprite.empty() || !(side > 0.0f))
    {
        return;
    }
    renderer.DrawSprite(_sprite, {_position.x - side * 0.5f, _position.y - side * 0.5f, side, side});
}

} // namespace Hearthly::Merge
