/*
 * Draws a character with an optional speech bubble and turns pointer releases over it into Tapped
 * events. Start with input subscribes to releases; each one is converted to world space by the
 * camera and tested against a box built from the current position and size, so moving or resizing
 * the view moves its tap area too. A static helper computes the row of positions under the board.
 */
#include "GameController/CharacterView.h"

#include "GameController/ISpritesConfig.h"
#include "Platform/ICamera.h"
#include "Platform/IRenderer.h"
#include "UserInput/IUserInput.h"

#include <algorithm>
#include <cmath>

namespace Hearthly::Merge
{

bool CharacterView::ColliderBounds::Contains(const Platform::Vector3& point) const
{
    // Extents are half sizes: a box of size 1.4 centred on 0 reaches 0.7 each way, so x = 0.6 hits
    // and x = 0.8 misses.
    return std::fabs(point.x - Center.x) <= Extents.x && std::fabs(point.y - Center.y) <= Extents.y;
}

CharacterView::CharacterView(ItemId characterId, const ISpritesConfig& spritesConfig,
                             Platform::Vector3 position)
    : _characterId(characterId), _spritesConfig(spritesConfig), _position(position)
{
}

void CharacterView::Start()
{
    HideBubble();
}

void CharacterView::Start(IUserInput& userInput, const Platform::ICamera& camera)
{
    Start();
    // Clearing first lets a second Start replace the listener; otherwise one release would raise
    // Tapped twice. The lambda keeps a reference to the camera, which must outlive the
    // subscription.
    _subscriptions.Clear();
    _subscriptions +=
        userInput.PointerUpInputReceived().Subscribe([this, &camera](const Platform::Vector2& screenPosition)
                                                     { HandlePointerUp(screenPosition, camera); });
}

const std::string& CharacterView::Sprite() const
{
    const std::string& tile = _spritesConfig.GetTile(_characterId, 0);
    return tile.empty() ? _spritesConfig.GetCharacterCprite(_characterId) : tile;
}

CharacterView::ColliderBounds CharacterView::Collider() const
{
    const float half = _size * 0.5f;
    return {_position, {half, half, 0.0f}};
}

bool CharacterView::HandlePointerUp(const Platform::Vector2& screenPosition, const Platform::ICamera& camera)
{
    // Infinite or NaN coordinates are turned away before they reach the camera.
    if (!std::isfinite(screenPosition.x) || !std::isfinite(screenPosition.y))
    {
        return false;
    }
    if (!Collider().Contains(camera.ScreenToWorld(screenPosition)))
    {
        return false;
    }
    Tapped.Raise(_characterId);
    return true;
}

void CharacterView::Draw(Platform::IRenderer& renderer, const Platform::ICamera& camera, float cellSize) const
{
    const float ppu = camera.PixelsPerUnit();
    const Platform::Vector2 centre = camera.WorldToScreen(_position);
    // Cells times world units per cell times pixels per unit: 1.4 cells of size 1 at 100 pixels
    // per unit give 140 pixels.
    const float side = _size * cellSize * ppu;
    const std::string& sprite = Sprite();
    if (!sprite.empty())
    {
        renderer.DrawSprite(sprite, {centre.x - side * 0.5f, centre.y - side * 0.5f, side, side});
    }
    if (!_isBubbleVisible)
    {
        return;
    }
    // The bubble sits above the character's right shoulder.
    const float bubble = side * 0.55f;
    // For a side of 140 the bubble is 77 pixels wide, starts 28 right of the centre and has its
    // top 116.2 above it, so its lower part overlaps the picture.
    const Platform::RectF box{centre.x + side * 0.2f, centre.y - side * 0.5f - bubble * 0.6f, bubble, bubble};
    renderer.FillRect(box, Platform::Color{255, 255, 255, 240}, bubble * 0.3f);
    // The outline is never thinner than one pixel, which matters for bubbles under 25 pixels.
    renderer.DrawRect(box, Platform::Color{120, 120, 120, 255}, std::max(1.0f, bubble * 0.04f),
                      bubble * 0.3f);
    if (!_foodIcon.empty())
    {
        const float inner = bubble * 0.75f;
        renderer.DrawSprite(_foodIcon,
                            {box.CenterX() - inner * 0.5f, box.CenterY() - inner * 0.5f, inner, inner});
    }
}

std::vector<Platform::Vector3> CharacterView::PositionsBesideBoard(const Platform::CellBounds& board,
                                                                   float cellSize, Platform::Vector2 origin,
                                                                   size_t count)
{
    std::vector<Platform::Vector3> positions;
    positions.reserve(count);
    const float left = origin.x + static_cast<float>(board.min.x) * cellSize;
    // The box's max is the last cell itself, so one is added to reach its far edge: cells 0 to 6
    // of size 1 span 0 to 7, with the centre at 3.5.
    const float right = origin.x + static_cast<float>(board.max.x + 1) * cellSize;
    const float bottom = origin.y + static_cast<float>(board.min.y) * cellSize;
    const float spacing = 1.5f * cellSize;
    const float centreX = (left + right) * 0.5f;
    const float y = bottom - 1.0f * cellSize;
    for (size_t i = 0; i < count; ++i)
    {
        // Three characters with cells of size 1 get offsets -1.5, 0 and 1.5; two get -0.75 and
        // 0.75. With a count of 0 the loop never runs, so count - 1 cannot wrap here.
        const float offset = (static_cast<float>(i) - static_cast<float>(count - 1) * 0.5f) * spacing;
        positions.push_back({centreX + offset, y, 0.0f});
    }
    return positions;
}

} // namespace Hearthly::Merge
