/*
 * Shows a square sprite at a world position until the player's level reaches a threshold. Start
 * listens for player changes and checks at once; the first check that passes clears the active
 * flag, after which Draw returns early.
 */
#include "BuildingsView/CloudView.h"

#include "Platform/ICamera.h"
#include "Platform/IRenderer.h"
#include "PlayerInfo/IPlayerInfo.h"

namespace Hearthly::Merge
{

CloudView::CloudView(IPlayerInfo& playerInfo, int32_t requiredPlayerLevel, std::string sprite,
                     Platform::Vector3 position, float size)
    : _playerInfo(playerInfo), _requiredPlayerLevel(requiredPlayerLevel), _sprite(std::move(sprite)),
      _position(position), _size(size)
{
}

void CloudView::Start()
{
    // Clearing first keeps a repeated Start from listening twice.
    _subscriptions.Clear();
    _subscriptions += _playerInfo.Changed().Subscribe([this] { Check(); });
    // Checking after subscribing lets a level already reached drop the new subscription too.
    Check();
}

void CloudView::Destroy()
{
    _subscriptions.Clear();
}

void CloudView::Check()
{
    if (_playerInfo.PlayerLevel() >= _requiredPlayerLevel)
    {
        // It never comes back.
        _isActive = false;
        _subscriptions.Clear();
    }
}

void CloudView::Draw(Platform::IRenderer& renderer, const Platform::ICamera& camera) const
{
    if (!_isActive || _sprite.empty())
    {
        return;
    }
    const Platform::Vector2 centre = camera.WorldToScreen(_position);
    const float side = _size * camera.PixelsPerUnit();
    renderer.DrawSprite(_sprite, {centre.x - side * 0.5f, centre.y - side * 0.5f, side, side});
}

} // namespace Hearthly::Merge
