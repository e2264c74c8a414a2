#pragma once

#include <cstdint>

namespace Hearthly::Merge::Config
{

// The counters of a fresh game; the player's stats record starts from (and clears to) them.
struct PlayerStatsConfig
{
    int32_t _initialCoins = 0;
    float _initialEnergy = 0.0f;
    int32_t _initialGems = 0;
    int32_t _initialXp = 0;
};

} // namespace Hearthly::Merge::Config
