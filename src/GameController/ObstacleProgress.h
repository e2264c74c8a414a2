#pragma once

#include "GameController/FreeList.h"
#include "Platform/Vector.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Hearthly::Platform
{
class ICamera;
class IRenderer;
} // namespace Hearthly::Platform

namespace Hearthly::Merge
{

class IDestroyable;

// The step bar over an obstacle: one segment per step; the steps already done show as empty
// segments at the end of the bar. Laid out in canvas units around its position; the board scales
// it into the world (0.004 world units per canvas unit).
class ObstacleProgress
{
public:
    class Pool
    {
    public:
        Pool() = default;
        Pool(const Pool&) = delete;
        Pool& operator=(const Pool&) = delete;

        ObstacleProgress& Spawn();
        // Resets it and keeps it for reuse; nothing for one that is not out of this pool.
        void Despawn(ObstacleProgress& attachment);
        size_t CreatedCount() const { return _items.CreatedCount(); }
        size_t SpawnedCount() const { return _items.TakenCount(); }

    private:
        FreeList<ObstacleProgress> _items;
    };

    static constexpr float BarWidth = 200.0f;
    static constexpr float BarHeight = 22.0f;
    static constexpr float BarCentreY = -100.0f;
    static constexpr float SegmentGap = 6.0f;

    void Init(std::shared_ptr<IDestroyable> destroyable);
    // The whole bar at 0.2 opacity, or opaque.
    void SetTransparent(bool isTransparent);
    // Forgets the obstacle.
    void Reset();
    // Back to the pool it came from.
    void Despawn();

    // The number of segments (the obstacle's steps) and how many of them are still full.
    int32_t SegmentsCount() const;
    int32_t FullSegmentsCount() const;
    float Opacity() const { return _opacity; }

    // Relative to the view it is attached to.
    Platform::Vector3 LocalPosition;
    // World units per canvas unit.
    // World units per canvas unit: 0.004 lays a 250-unit canvas over one cell.
    static constexpr float CanvasScale = 0.004f;
    float LocalScale = CanvasScale;

    void Draw(Platform::IRenderer& renderer, const Platform::ICamera& camera,
              const Platform::Vector3& parentPosition, float parentAlpha) const;

private:
    std::weak_ptr<IDestroyable> _destroyable;
    float _opacity = 1.0f;
    Pool* _pool = nullptr;
    bool _isSpawned = false;
};

} // namespace Hearthly::Merge
