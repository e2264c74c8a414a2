/*
 * Adapts the buildings service to the house interface of the task system. Nothing is cached: each
 * call looks the house up again by id, so answers follow the service's current state. An unknown
 * id is not an error; it gives false, zero, null or no action.
 */
#include "StoryHouses.h"

#include "Buildings/BuildingConfig.h"
#include "Buildings/IBuildingsService.h"

namespace Hearthly::Merge::App
{

StoryHouses::StoryHouses(IBuildingsService& buildings) : _buildings(buildings)
{
}

bool StoryHouses::HasHouse(HouseId houseId) const
{
    return _buildings.Find(houseId) != nullptr;
}

int32_t StoryHouses::CurrentLevel(HouseId houseId) const
{
    const BuildingConfig* house = _buildings.Find(houseId);
    return house != nullptr ? house->CurrentLevel() : 0;
}

void StoryHouses::SetLevel(HouseId houseId, int32_t level)
{
    if (BuildingConfig* house = _buildings.Find(houseId))
    {
        house->SetLevel(level);
    }
}

int32_t StoryHouses::RemainingUpgradeTime(HouseId houseId) const
{
    const BuildingConfig* house = _buildings.Find(houseId);
    // Zero stands for both an unknown house and one with no upgrade running.
    return house != nullptr && house->IsUpgradeInProgress() ? house->RemainUpgradeTime() : 0;
}

Platform::Task<void> StoryHouses::LevelUp(HouseId houseId, int32_t durationSeconds, int32_t grade, int32_t stars)
{
    BuildingConfig* house = _buildings.Find(houseId);
    if (house == nullptr)
    {
        // A finished task lets an awaiting caller go on at once, though nothing was built.
        return Platform::CompletedTask();
    }
    return house->LevelUp(durationSeconds, grade, stars);
}

IElementWithTimer* StoryHouses::RunningUpgrade(HouseId houseId) const
{
    BuildingConfig* house = _buildings.Find(houseId);
    // The timer is the house object itself, not a copy.
    return house != nullptr && house->IsUpgradeInProgress() ? house : nullptr;
}

} // namespace Hearthly::Merge::App
