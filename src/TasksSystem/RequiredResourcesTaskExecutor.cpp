/*
 * Hands in a task's required items, taking them from the board first and from the storehouse for
 * the remainder. CanBeExecuted asks the checker whether there is enough, and Execute takes the
 * items and announces them.
 */
#include "TasksSystem/RequiredResourcesTaskExecutor.h"

#include "GameModel/Cell.h"
#include "GameModel/Grid.h"
#include "GameModel/ICellItem.h"
#include "RequiredResourcesChecker/RequiredResourcesChecker.h"
#include "Storehouse/IStorehouse.h"
#include "TaskModel/BaseTaskModel.h"

namespace Hearthly::Merge
{

void RequiredResourcesTaskExecutor::Init(BaseTaskModel& model)
{
    _taskModel = &model;
    // A config of another type leaves this null; the task then never qualifies and nothing is
    // taken.
    _taskConfig = dynamic_cast<const Config::RequiredResourcesTaskConfig*>(&model.TaskConfig());
}

bool RequiredResourcesTaskExecutor::CanBeExecuted()
{
    return _taskConfig != nullptr && _services.Checker->HasEnoughResources(*_taskConfig);
}

TaskItemList RequiredResourcesTaskExecutor::TakeRequiredResources()
{
    TaskItemList taken;
    if (_taskConfig == nullptr || !_taskConfig->TakeResources)
    {
        return taken;
    }
    for (const auto& required : _taskConfig->RequiredResources)
    {
        const int32_t count = required.Count;
        if (count <= 0)
        {
            continue;
        }
        // Counted afresh for each requirement: if 5 are needed and the board gives 3, the
        // storehouse loop adds 2. If both run short, what was taken stays taken, so check
        // CanBeExecuted beforehand.
        int32_t got = 0;
        for (const auto& item : _services.Checker->GetResourcesOnGrid(required))
        {
            if (got >= count)
            {
                break;
            }
            if (Cell* cell = item->Cell())
            {
                // Stored before the cell is cleared, so the list already holds the item when the
                // board lets go of it.
                taken.push_back(item);
                _services.Grid->ClearCell(cell->Position());
                ++got;
            }
        }
        if (got < count)
        {
            for (const auto& item : _services.Checker->GetItemsFromStore(required))
            {
                if (got >= count)
                {
                    break;
                }
                taken.push_back(item);
                _services.Storehouse->RemoveResource(item);
                ++got;
            }
        }
    }
    return taken;
}

Platform::Task<TaskItemList> RequiredResourcesTaskExecutor::Execute()
{
    TaskItemList taken = TakeRequiredResources();
    // Listeners hear of the items after they have left the board and storehouse.
    ExecutionStarted.Raise(this, taken);
    co_return taken;
}

} // namespace Hearthly::Merge
