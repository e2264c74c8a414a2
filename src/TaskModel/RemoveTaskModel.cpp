/*
 * Gathers removed items into per-kind, per-level totals, saves after each addition and compares
 * the totals with the task's requirements. The totals live in a RemoveTaskState, the type both
 * state factories here create, and the unchecked casts hold only for such a state.
 */
#include "TaskModel/RemoveTaskModel.h"

#include "GameModel/CellHelper.h"
#include "GameModel/ICellItem.h"

namespace Hearthly::Merge
{

bool RemoveTaskModel::CanBeExecuted() const
{
    return _taskState != nullptr && CountedItemsCoverRequirements(RemovedResources());
}

std::unique_ptr<TaskState> RemoveTaskModel::LoadTaskState(const std::string& json, std::string& error)
{
    auto state = std::make_unique<RemoveTaskState>();
    if (!state->FromJson(json, error))
    {
        return nullptr;
    }
    return state;
}

void RemoveTaskModel::CreateNewState()
{
    auto state = std::make_unique<RemoveTaskState>();
    // Only a first task starts open; without a config the new state is closed.
    state->_isOpen = _taskConfig != nullptr && _taskConfig->IsFirstTask;
    SetState(std::move(state));
}

void RemoveTaskModel::AddRemovedResource(const ICellItem& removedItem)
{
    AddRemovedResource(removedItem.Id(), CellHelper::GetLevel(removedItem));
}

void RemoveTaskModel::AddRemovedResource(ItemId itemId, int32_t level)
{
    auto& list = static_cast<RemoveTaskState&>(State()).RemovedResources;
    bool found = false;
    // Two removals of one kind at level 2 make a single entry with count 2; one at level 3 gets
    // its own entry.
    for (auto& entry : list)
    {
        if (entry.ItemId == itemId && entry.Level == level)
        {
            ++entry.Count;
            found = true;
            break;
        }
    }
    if (!found)
    {
        list.push_back(Config::TaskResource{itemId, 1, level});
    }
    Save();
}

void RemoveTaskModel::OpenChestStep()
{
    ChestOpenStepCompleted.Raise(this);
}

const std::vector<Config::TaskResource>& RemoveTaskModel::RemovedResources() const
{
    return static_cast<const RemoveTaskState&>(*_taskState).RemovedResources;
}

} // namespace Hearthly::Merge
