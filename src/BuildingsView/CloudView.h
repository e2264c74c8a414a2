#pragma once

#include "Platform/Event.h"
#include "Platform/Vector.h"

#include <cstdint>
#include <string>

namespace Hearthly::Platform
{
class ICamera;
class IRenderer;
} // namespace Hearthly::Platform

namespace Hearthly::Merge
{

class IPlayerInfo;

// A cloud over part of the scene, gone for good once the player's level reaches its own. A cloud
// the player saw go swells and fades away over FadeMs; one already gone at the start never shows.
class CloudView
{
public:
    CloudView(IPlayerInfo& playerInfo, int32_t requiredPlayerLevel, std::string sprite, Platform::Vector3 position,
              float size);
    CloudView(const CloudView&) = delete;
    CloudView& operator=(const CloudView&) = delete;

    static constexpr float FadeMs = 900.0f;
    // How much bigger it is when its fading ends.
    static constexpr float FadeGrowth = 0.35f;

    // Checks once, then on every change of the player.
    void Start();
    void Destroy();
    // Every frame: the fading of a cloud that has just gone.
    void Update(float dtMs);

    bool IsActive() const { return _isActive; }
    // 1 while it stands, falling to 0 as it fades away.
    float Visibility() const { return _visibility; }
    int32_t RequiredPlayerLevel() const { return _requiredPlayerLevel; }
    void Draw(Platform::IRenderer& renderer, const Platform::ICamera& camera) const;

private:
    void Check();

    IPlayerInfo& _playerInfo;
    int32_t _requiredPlayerLevel;
    std::string _sprite;
    Platform::Vector3 _position;
    float _size;
    bool _isActive = true;
    bool _checked = false;
    float _visibility = 1.0f;
    Platform::Subscriptions _subscriptions;
};

} // namespace Hearthly::Merge
