/*
 * Answers house questions by asking the buildings service each time, and keeps no house data of
 * its own.
 */
#pragma once

#include "TasksSystem/ITaskHouses.h"

namespace Hearthly::Merge
{

class IBuildingsService;

// Upgrade tasks' view of the houses service.
class BuildingsTaskHouses final : public ITaskHouses
{
public:
    explicit BuildingsTaskHouses(IBuildingsService& buildings) : _buildings(buildings) {}

    bool HasHouse(HouseId houseId) const override;
    int32_t CurrentLevel(HouseId houseId) const override;
    void SetLevel(HouseId houseId, int32_t level) override;
    int32_t RemainingUpgradeTime(HouseId houseId) const override;
    // Completes when the house's own level-up task does.
    Platform::Task<void> LevelUp(HouseId houseId, int32_t durationSeconds, int32_t grade, int32_t stars) override;

private:
    // Not owned; the service must outlive this object.
    IBuildingsService& _buildings;
};

} // namespace Hearthly::Merge
