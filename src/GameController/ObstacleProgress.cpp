/*
 * Draws a segmented bar of the destroy steps an obstacle has left, and recycles the bars through a
 * pool. Spawn hands out a bar, Init ties it to an obstacle, Draw reads the step counts afresh, and
 * Despawn returns the bar in its default state. The obstacle is held weakly, so a bar does not
 * keep it alive and draws nothing once it is gone.
 */
#include "GameController/ObstacleProgress.h"

#include "GameModel/IDestroyable.h"
#include "Platform/ICamera.h"
#include "Platform/IRenderer.h"

#include <algorithm>

namespace Hearthly::Merge
{

ObstacleProgress& ObstacleProgress::Pool::Spawn()
{
    bool created = false;
    ObstacleProgress& attachment = _items.Take([] { return std::make_unique<ObstacleProgress>(); }, created);
    if (created)
    {
        // Set only on creation; a reused bar still carries its pool pointer.
        attachment._pool = this;
    }
    attachment._isSpawned = true;
    return attachment;
}

void ObstacleProgress::Pool::Despawn(ObstacleProgress& attachment)
{
    // A second despawn of the same bar stops here; otherwise it would enter the free list twice
    // and could be handed to two owners.
    if (attachment._pool != this || !attachment._isSpawned)
    {
        return;
    }
    attachment.Reset();
    attachment.SetTransparent(false);
    attachment.LocalPosition = {};
    attachment.LocalScale = CanvasScale;
    attachment._isSpawned = false;
    _items.PutBack(attachment);
}

void ObstacleProgress::Init(std::shared_ptr<IDestroyable> destroyable)
{
    _destroyable = destroyable;
}

void ObstacleProgress::SetTransparent(bool isTransparent)
{
    _opacity = isTransparent ? 0.2f : 1.0f;
}

void ObstacleProgress::Reset()
{
    _destroyable.reset();
}

void ObstacleProgress::Despawn()
{
    if (_pool != nullptr)
    {
        _pool->Despawn(*this);
    }
    else
    {
        // A bar made outside a pool only forgets its obstacle; opacity, position and scale stay as
        // set.
        Reset();
    }
}

int32_t ObstacleProgress::SegmentsCount() const
{
    const auto destroyable = _destroyable.lock();
    return destroyable != nullptr ? std::max(destroyable->StepsCount(), 0) : 0;
}

int32_t ObstacleProgress::FullSegmentsCount() const
{
    const auto destroyable = _destroyable.lock();
    if (destroyable == nullptr)
    {
        return 0;
    }
    const int32_t steps = std::max(destroyable->StepsCount(), 0);
    // With 5 steps and 2 done this gives 3; a current step past the end gives 0.
    return std::clamp(steps - destroyable->CurrentDestroyStep(), 0, steps);
}

void ObstacleProgress::Draw(Platform::IRenderer& renderer, const Platform::ICamera& camera,
                            const Platform::Vector3& parentPosition, float parentAlpha) const
{
    const int32_t segments = SegmentsCount();
    const float alpha = _opacity * parentAlpha;
    if (segments <= 0 || alpha <= 0.0f)
    {
        return;
    }
    const float unit = LocalScale * camera.PixelsPerUnit();
    const Platform::Vector3 centre =
        parentPosition + LocalPosition + Platform::Vector3{0.0f, BarCentreY * LocalScale, 0.0f};
    const Platform::Vector2 screen = camera.WorldToScreen(centre);
    const float width = BarWidth * unit;
    const float height = BarHeight * unit;
    const float pad = 3.0f * unit;
    const Platform::RectF bar{screen.x - width * 0.5f, screen.y - height * 0.5f, width, height};
    renderer.FillRect({bar.X - pad, bar.Y - pad, bar.W + 2 * pad, bar.H + 2 * pad},
                      Platform::Color{40, 40, 40, 160}.WithAlpha(alpha), height * 0.5f);

    const int32_t full = FullSegmentsCount();
    const float gap = SegmentGap * unit;
    // Gaps sit only between segments: 4 segments in a 200-unit bar with 6-unit gaps take (200 -
    // 18) / 4 = 45.5 units each, before scaling to pixels.
    const float segmentWidth =
        (width - gap * static_cast<float>(segments - 1)) / static_cast<float>(segments);
    for (int32_t i = 0; i < full; ++i)
    {
        const float x = bar.X + static_cast<float>(i) * (segmentWidth + gap);
        renderer.FillRect({x, bar.Y, segmentWidth, height}, Platform::Color::White().WithAlpha(alpha),
                          height * 0.3f);
    }
}

} // namespace Hearthly::Merge
