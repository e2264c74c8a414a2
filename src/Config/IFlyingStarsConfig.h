#pragma once

#include <cstdint>

namespace Hearthly::Merge::Config
{

class IFlyingStarsConfig
{
public:
    virtual ~IFlyingStarsConfig() = default;
    // Seconds between stars.
    virtual float MinDelay() const = 0;
    virtual float MaxDelay() const = 0;
    // World units per second.
    virtual float Speed() const = 0;
    // Read by no rule.
    virtual float Lvl1Chance() const = 0;
    // Cumulative thresholds on a 0..100 scale: level 2 or more, level 3.
    virtual float Lvl2Chance() const = 0;
    virtual float Lvl3Chance() const = 0;
    // No star arrives before the player has done this many tasks of the story (0: from the start),
    // so the first steps of a new game keep the board to themselves.
    virtual int32_t FirstAfterTasks() const = 0;
    // A star leaves at least this many cells free: stars never take the last cells a workshop or a
    // merge needs.
    virtual int32_t MinFreeCells() const = 0;
};

} // namespace Hearthly::Merge::Config
