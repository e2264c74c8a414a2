/*
 * Shows a cloud sprite until the player's level is high enough, then lets it go. Start and each
 * player change run Check, which decides whether the cloud stands; Update lowers the visibility of
 * one that has gone, and Draw turns that number into transparency and size.
 */
#include "BuildingsView/CloudView.h"

#include "Platform/ICamera.h"
#include "Platform/IRenderer.h"
#include "PlayerInfo/IPlayerInfo.h"

#include <algorithm>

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
    _subscriptions.Clear();
    // Subscribed before the first Check, so that a level already reached drops this subscription
    // again at once.
    _subscriptions += _playerInfo.Changed().Subscribe([this] { Check(); });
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
        // It never comes back. Gone before it was ever shown: nothing to fade.
        _isActive = false;
        if (!_checked)
        {
            _visibility = 0.0f;
        }
        _subscriptions.Clear();
    }
    _checked = true;
}

void CloudView::Update(float dtMs)
{
    if (!_isActive && _visibility > 0.0f && dtMs > 0.0f)
    {
        // A 90 ms frame takes off 90 / 900 = 0.1; the floor at 0 absorbs a long last frame.
        _visibility = std::max(0.0f, _visibility - dtMs / FadeMs);
    }
}

void CloudView::Draw(Platform::IRenderer& renderer, const Platform::ICamera& camera) const
{
    if (_visibility <= 0.0f || _sprite.empty())
    {
        return;
    }
    const Platform::Vector2 centre = camera.WorldToScreen(_position);
    // Fading, it swells as if it drifted apart.
    const float side = _size * camera.PixelsPerUnit() * (1.0f + FadeGrowth * (1.0f - _visibility));
    // At visibility 0.5 the side is 1.175 times its full-cloud length, grown evenly about the
    // centre.
    Platform::SpriteStyle style;
    style.Alpha = _visibility;
    renderer.DrawSprite(_sprite, {centre.x - side * 0.5f, centre.y - side * 0.5f, side, side}, style);
}

} // namespace Hearthly::Merge
