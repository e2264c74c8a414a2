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

// A cloud over part of the scene, gone for good once the player's level reaches its own.
class CloudView
{
public:
    CloudView(IPlayerInfo& playerInfo, int32_t requiredPlayerLevel, std::string sprite, Platform::Vector3 position,
              float size);
    CloudView(const CloudView&) = delete;
    CloudView& operator=(const CloudView&) = delete;

    // Checks once, then on every change of the player.
    void Start();
    void Destroy();

    bool IsActive() const { return _isActive; }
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
    Platform::Subscriptions _subscriptions;
};

} // namespace Hearthly::Merge
