#pragma once

#include "Platform/Vector.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Hearthly::Platform
{
class ICamera;
class IRenderer;
class Tweener;
} // namespace Hearthly::Platform

namespace Hearthly::Merge
{

// The picture of an item in the air: taken from its pool when a flight starts, moved through the
// world (tween Position), returned when the flight ends. A returned picture keeps its last scale
// and sprite.
class FlightView
{
public:
    class Pool
    {
    public:
        // With a tweener, tweens still running on a picture are stopped when it is returned or
        // destroyed, so that they never write into a reused or dead picture.
        explicit Pool(Platform::Tweener* tweener = nullptr);
        ~Pool();
        Pool(const Pool&) = delete;
        Pool& operator=(const Pool&) = delete;

        // Switched on.
        FlightView& Spawn();
        // Switched off and kept for reuse; nothing for one that is not out of this pool.
        void Despawn(FlightView& view);
        // The pictures in the air, in the order they were taken.
        const std::vector<FlightView*>& Active() const { return _active; }
        size_t CreatedCount() const { return _all.size(); }

    private:
        void StopTweens(FlightView& view);

        Platform::Tweener* _tweener;
        std::vector<std::unique_ptr<FlightView>> _all;
        std::vector<FlightView*> _free;
        std::vector<FlightView*> _active;
    };

    void SetSprite(std::string_view sprite) { _sprite.assign(sprite); }
    const std::string& Sprite() const { return _sprite; }
    bool IsActive() const { return _isActive; }

    // World position of the picture's centre.
    Platform::Vector3 Position;
    // Size in cells.
    float Scale = 1.0f;
    float Alpha = 1.0f;

    void Draw(Platform::IRenderer& renderer, const Platform::ICamera& camera, float cellSize) const;

private:
    std::string _sprite;
    bool _isActive = false;
    Pool* _pool = nullptr;
};

} // namespace Hearthly::Merge
