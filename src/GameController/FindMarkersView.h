#pragma once

#include <cstdint>

namespace Hearthly::Platform
{
class ICamera;
class IRenderer;
class Scheduler;
} // namespace Hearthly::Platform

namespace Hearthly::Merge
{

class TutorialSelectionPool;

// Draws the find markers: a bright frame over every cell that holds an item a task leads to. A marker
// just handed out beats (grows and glows) on the game clock for PulseForMs, then holds still.
class FindMarkersView
{
  public:
    static constexpr int64_t BeatMs = 600;
    static constexpr int64_t PulseForMs = 2400;
    // How much a frame grows at the top of a beat, as a share of the cell.
    static constexpr float BeatGrowth = 0.14f;

    FindMarkersView(const TutorialSelectionPool& markers, const Platform::Scheduler& loop);

    // Stamps a marker's first frame on it, so its beat starts when it shows.
    void Draw(Platform::IRenderer& renderer, const Platform::ICamera& camera, float cellSize) const;

    // 0 at rest, 1 at the top of a beat, this long after the marker showed.
    static float Beat(int64_t sinceMs);

  private:
    const TutorialSelectionPool& _markers;
    const Platform::Scheduler& _loop;
};

} // namespace Hearthly::Merge
