/*
 * Runs an upgrade as one coroutine that hands in the resources, waits for the house or for the
 * plain build time, and marks the task executed. Init must come first, as it resolves the config
 * the other methods read.
 */
#include "TasksSystem/UpgradeTaskExecutor.h"

#include "PlayerInfo/IPlayerInfo.h"
#include "Platform/Scheduler.h"
#include "TaskModel/BaseTaskModel.h"
#include "TasksSystem/ITaskHouses.h"

namespace Hearthly::Merge
{

void UpgradeTaskExecutor::Init(BaseTaskModel& model)
{
    RequiredResourcesTaskExecutor::Init(model);
    _upgradeConfig = dynamic_cast<const Config::UpgradeTaskConfig*>(&model.TaskConfig());
}

void UpgradeTaskExecutor::DeInit() {}

bool UpgradeTaskExecutor::CanBeExecuted()
{
    return _upgradeConfig != nullptr && RequiredResourcesTaskExecutor::CanBeExecuted() &&
           _services.PlayerInfo->PlayerLevel() >= _upgradeConfig->MinimumPlayerLevel;
}

Platform::Task<TaskItemList> UpgradeTaskExecutor::Execute()
{
    // Read before SetToExecuting below; afterwards every run would look resumed and no resources
    // would be taken.
    const bool resuming = _taskModel->IsExecuting();
    const HouseId houseId = _upgradeConfig->HouseId;
    ITaskHouses* houses = _services.Houses != nullptr && _services.Houses->HasHouse(houseId) ? _services.Houses : nullptr;
    int32_t duration = _upgradeConfig->BuildTimeSeconds;
    if (resuming && houses != nullptr)
    {
        // A 600-second build with 200 seconds left waits only 200.
        duration = houses->RemainingUpgradeTime(houseId);
    }
    _taskModel->SetToExecuting();
    TaskItemList taken;
    if (!resuming)
    {
        taken = TakeRequiredResources();
    }
    ExecutionStarted.Raise(this, taken);
    if (houses != nullptr)
    {
        co_await houses->LevelUp(houseId, duration, _upgradeConfig->NextBuildingLevel,
                                 _upgradeConfig->NextLevelStarsCount);
    }
    else if (duration > 0)
    {
        // Widened to 64 bits before scaling, so 90 becomes 90000 and long builds cannot overflow.
        co_await _services.Scheduler->Delay(static_cast<int64_t>(duration) * 1000);
    }
    _taskModel->SetExecuted();
    co_return taken;
}

} // namespace Hearthly::Merge
