#pragma once

#include "Core/HouseId.h"
#include "Platform/Task.h"

#include <cstdint>

namespace Hearthly::Merge
{

// What upgrade tasks need of the houses: their level, the time left of an upgrade, the upgrade
// itself and the start-up repair.
class ITaskHouses
{
public:
    virtual ~ITaskHouses() = default;

    virtual bool HasHouse(HouseId houseId) const = 0;
    // The house level: (grade - 1) x 6 + stars + 1, 0 for a ruin.
    virtual int32_t CurrentLevel(HouseId houseId) const = 0;
    virtual void SetLevel(HouseId houseId, int32_t level) = 0;
    // Seconds left of a running upgrade (0 when none runs).
    virtual int32_t RemainingUpgradeTime(HouseId houseId) const = 0;
    // Counts down one second at a time, then raises the house to the grade and stars.
    virtual Platform::Task<void> LevelUp(HouseId houseId, int32_t durationSeconds, int32_t grade, int32_t stars) = 0;
};

} // namespace Hearthly::Merge
