#pragma once

#include <cstdint>

namespace Hearthly::Merge
{

// The one price rule of every timer speed-up: whole gems, the remaining seconds divided by 60 and
// rounded up; a short remainder is free. The price text and the charge both read these, so what
// the player is shown is what he pays.
class SpeedupPrice
{
public:
    SpeedupPrice() = delete;

    // House upgrades and pots: free at 30 s or less.
    static int32_t ForUpgrade(int64_t remainingSeconds);
    // House baskets: free below 30 s.
    static int32_t ForGeneration(int64_t remainingSeconds);
};

} // namespace Hearthly::Merge
