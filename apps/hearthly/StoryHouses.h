#pragma once

#include "TasksSystem/ITaskHouses.h"

namespace Hearthly::Merge
{
class IBuildingsService;
class IElementWithTimer;
} // namespace Hearthly::Merge

namespace Hearthly::Merge::App
{

// The farm's houses as the story sees them: what upgrade tasks build, and the timer of a running
// upgrade for the task cards. (Where the houses stand is the scene's house views'.)
class StoryHouses final : public ITaskHouses
{
public:
    explicit StoryHouses(IBuildingsService& buildings);

    // ITaskHouses
    bool HasHouse(HouseId houseId) const override;
    int32_t CurrentLevel(HouseId houseId) const override;
    void SetLevel(HouseId houseId, int32_t level) override;
    int32_t RemainingUpgradeTime(HouseId houseId) const override;
    Platform::Task<void> LevelUp(HouseId houseId, int32_t durationSeconds, int32_t grade, int32_t stars) override;

    // The house's upgrade while one runs, or nullptr.
    IElementWithTimer* RunningUpgrade(HouseId houseId) const;

private:
    IBuildingsService& _buildings;
};

} // namespace Hearthly::Merge::App
