/*
 * Tracks a task that is fulfilled by counting items. Each IncreaseCollectedResource call updates
 * the tally in the state and saves it, and CanBeExecuted compares that tally with the record's
 * requirements.
 */
#include "TaskModel/DoItTaskModel.h"


namespace Hearthly::Merge
{

namespace
{
DoItTaskState& Typed(TaskState& state)
{
    return static_cast<DoItTaskState&>(state);
}
} // namespace

bool DoItTaskModel::CanBeExecuted() const
{
    // The null check must come first, as CollectedResources dereferences the state.
    return _taskState != nullptr && CountedItemsCoverRequirements(CollectedResources());
}

std::unique_ptr<TaskState> DoItTaskModel::LoadTaskState(const std::string& json, std::string& error)
{
    auto state = std::make_unique<DoItTaskState>();
    if (!state->FromJson(json, error))
    {
        return nullptr;
    }
    return state;
}

void DoItTaskModel::CreateNewState()
{
    SetState(std::make_unique<DoItTaskState>());
}

void DoItTaskModel::IncreaseCollectedResource(ItemId itemId, int32_t level)
{
    auto& list = Typed(State()).CollectedResources;
    bool found = false;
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
        // One entry per kind and level: the same item twice gives a count of 2, another level
        // starts its own entry at 1.
        list.push_back(Config::TaskResource{itemId, 1, level});
    }
    Save();
}

const std::vector<Config::TaskResource>& DoItTaskModel::CollectedResources() const
{
    return static_cast<const DoItTaskState&>(*_taskState).CollectedResources;
}

} // namespace Hearthly::Merge
