#pragma once

#include "Platform/Vector.h"

#include <cstdint>
#include <limits>

namespace Hearthly::Merge
{

// The find marker drawn over a cell: its position, and when its view began to beat.
class TutorialSelection
{
public:
    // A returned marker waits far outside the board.
    static constexpr float ParkedHeight = 1000.0f;

    Platform::Vector3 Position{0.0f, ParkedHeight, 0.0f};
    bool IsActive = false;
    // Set by the view on the first frame the marker shows; every hand-out starts a new beat.
    static constexpr int64_t NotShown = std::numeric_limits<int64_t>::min();
    int64_t BeatFromMs = NotShown;
};

} // namespace Hearthly::Merge
