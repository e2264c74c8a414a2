#include "TaskModel/DoItTaskModel.h"

#include "Config/RequiredResourcesTaskConfig.h"
#include "Core/ItemLevelMatch.h"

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
    const auto* record = dynamic_cast<const Config::RequiredResourcesTaskConfig*>(_taskConfig);
    if (record == nullptr || _taskState == nullptr)
    {
        return false;
    }
    for (const auto& required : record->RequiredResources)
    {
        int32_t have = 0;
        for (const auto& collected : CollectedResources())
        {
            if (ItemLevelMatch::Matches(collected.ItemId, collected.Level, required.ItemId, required.Level))
            {
                have += collected.Count;
            }
        }
        if (have < required.Count)
        {
            return false;
        }
    }
    return true;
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
        list.push_back(Config::TaskResource{itemId, 1, level});
    }
    Save();
}

const std::vector<Config::TaskResource>& DoItTaskModel::CollectedResources() const
{
    return static_cast<const DoItTaskState&>(*_taskState).CollectedResources;
}

} // namespace Hearthly::Merge
