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

class TutorialSelectonPool;

// Draws the find markers: a bright frame over every cell that holds an item a task leads to. While
// markers show, the frames beat (grow and glow) on the game clock for PulseForMs, then hold still.
class FindMarkersView
{
  public:
    static constexpr int64_t BeatMs = 600;
    static constexpr int64_t PulseForMs = 2400;
    // How much a frame grows at the top of a beat, as a share of the cell.
    static constexpr float BeatGrowth = 0.14f;

    FindMarkersView(const TutorialSelectonPool& markers, const Platform::Scheduler& loop);

    // Not const: a new showing of markers starts the beat over.
    void Draw(Platform::IRenderer& renderer, const Platform::ICamera& camera, float cellSize);

  private:
    // 0 at rest, 1 at the top of a beat.
    float Beat(int64_t nowMs) const;

    const TutorialSelectonPool& _markers;
    const Platform::Scheduler& _loop;
    bool _showing = false;
    int64_t _shownAtMs = 0;
};

} // namespace Hearthly::Merge
