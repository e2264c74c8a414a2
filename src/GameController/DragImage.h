#pragma once

#include "Platform/Vector.h"

#include <string>
#include <string_view>

namespace Hearthly::Platform
{
class IRenderer;
}

namespace Hearthly::Merge
{

// The picture of the held item under the finger, in screen pixels. The interface draws it over
// the board.
class DragImage
{
  public:
    void SetVisible(bool isVisible) { _isVisible = isVisible; }
    bool IsVisible() const { return _isVisible; }
    void SetSprite(std::string_view sprite) { _sprite.assign(sprite); }
    const std::string& Sprite() const { return _sprite; }

    // The centre of the picture.
    void SetPosition(Platform::Vector2 screenPosition) { _position = screenPosition; }
    Platform::Vector2 Position() const { return _position; }

    // A square of side pixels centred on the position; nothing while hidden or without a sprite.
    void Draw(Platform::IRenderer& renderer, float side) const;

  private:
    bool _isVisible = false;
    std::string _sprite;
    Platform::Vector2 _position;
};

} // namespace Hearthly::Merge
