/*
 * Draws a glowing frame over each active marker in the pool, pulsing for a while after its first
 * draw. Draw is const but writes that first time into the marker, and Beat turns the time elapsed
 * since into a strength that drives both size and glow.
 */
#include "GameController/FindMarkersView.h"

#include "Platform/ICamera.h"
#include "Platform/IRenderer.h"
#include "Platform/Scheduler.h"
#include "TutorialSelection/TutorialSelectionPool.h"

#include <cmath>
#include <numbers>

namespace Hearthly::Merge
{

namespace
{
constexpr Platform::Color Frame{255, 170, 40, 255};
constexpr Platform::Color Glow{255, 220, 120, 70};
// The glow's alpha at the top of a beat.
constexpr float GlowPeakAlpha = 150;
} // namespace

FindMarkersView::FindMarkersView(const TutorialSelectionPool& markers, const Platform::Scheduler& loop)
    : _markers(markers), _loop(loop)
{
}

float FindMarkersView::Beat(int64_t sinceMs)
{
    if (sinceMs < 0 || sinceMs >= PulseForMs)
    {
        return 0;
    }
    // At 150 ms the phase is 0.25 and the result 0.5; at 300 ms it is 1. The pulse lasts exactly
    // four beats, so it ends at rest without a jump.
    const float phase = static_cast<float>(sinceMs % BeatMs) / static_cast<float>(BeatMs);
    return 0.5f - 0.5f * std::cos(2.0f * std::numbers::pi_v<float> * phase);
}

void FindMarkersView::Draw(Platform::IRenderer& renderer, const Platform::ICamera& camera, float cellSize) const
{
    const int64_t now = _loop.NowMs();
    const float cell = cellSize * camera.PixelsPerUnit();
    for (TutorialSelection* marker : _markers.Active())
    {
        if (marker == nullptr || !marker->IsActive)
        {
            continue;
        }
        if (marker->BeatFromMs == TutorialSelection::NotShown)
        {
            // The elapsed time is then zero, so the first frame is drawn at rest.
            marker->BeatFromMs = now;
        }
        const float beat = Beat(now - marker->BeatFromMs);
        const float side = cell * (1.0f + BeatGrowth * beat);
        Platform::Color glow = Glow;
        // Alpha runs from 70 to 150, so half a beat gives 110.
        glow.A = static_cast<uint8_t>(std::lround(Glow.A + (GlowPeakAlpha - Glow.A) * beat));
        const Platform::Vector2 centre = camera.WorldToScreen(marker->Position);
        const Platform::RectF rect{centre.x - side * 0.5f, centre.y - side * 0.5f, side, side};
        renderer.FillRect(rect, glow, side * 0.18f);
        renderer.DrawRect(rect, Frame, side * 0.07f, side * 0.18f);
    }
}

} // namespace Hearthly::Merge
