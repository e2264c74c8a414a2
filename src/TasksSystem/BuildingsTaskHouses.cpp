/*
 * Forwards each house request to the buildings service after looking the house up by id. An
 * unknown id is not an error: queries answer false or 0 and changes do nothing.
 */
#include "TasksSystem/BuildingsTaskHouses.h"

#include "Buildings/BuildingConfig.h"
#include "Buildings/IBuildingsService.h"

namespace Hearthly::Merge
{

bool BuildingsTaskHouses::HasHouse(HouseId houseId) const
{
    return _buildings.Find(houseId) != nullptr;
}

int32_t BuildingsTaskHouses::CurrentLevel(HouseId houseId) const
{
    const auto* house = _buildings.Find(houseId);
    // 0 can also mean no such house; HasHouse tells the two apart.
    return house != nullptr ? house->CurrentLevel() : 0;
}

void BuildingsTaskHouses::SetLevel(HouseId houseId, int32_t level)
{
    if (auto* house = _buildings.Find(houseId))
    {
        house->SetLevel(level);
    }
}

int32_t BuildingsTaskHouses::RemainingUpgradeTime(HouseId houseId) const
{
    const auto* house = _buildings.Find(houseId);
    return house != nullptr ? house->RemainUpgradeTime() : 0;
}

Platform::Task<void> BuildingsTaskHouses::LevelUp(HouseId houseId, int32_t durationSeconds, int32_t grade, int32_t stars)
{
    // For an unknown house the task completes without waiting.
    if (auto* house = _buildings.Find(houseId))
    {
        co_await house->LevelUp(durationSeconds, grade, stars);
    }
}

} // namespace Hearthly::Merge
