/*
 * Tracks one counter of produced items and lets the task execute once it reaches the required
 * count. New and loaded states are both created as DoItWithTaskState, which the unchecked casts in
 * the counter methods rely on.
 */
#include "TaskModel/DoItWithTaskModel.h"

#include "Config/DoItWithTaskConfig.h"

namespace Hearthly::Merge
{

bool DoItWithTaskModel::CanBeExecuted() const
{
    const auto* record = dynamic_cast<const Config::DoItWithTaskConfig*>(_taskConfig);
    // The state check must precede ProducedItemsCounter, which dereferences the state; with 5
    // required, 4 gives false and 5 gives true.
    return record != nullptr && _taskState != nullptr && ProducedItemsCounter() >= record->RequiredResourcesCount;
}

std::unique_ptr<TaskState> DoItWithTaskModel::LoadTaskState(const std::string& json, std::string& error)
{
    auto state = std::make_unique<DoItWithTaskState>();
    if (!state->FromJson(json, error))
    {
        return nullptr;
    }
    return state;
}

void DoItWithTaskModel::CreateNewState()
{
    SetState(std::make_unique<DoItWithTaskState>());
}

void DoItWithTaskModel::SetDone(int delayBeforeOpenNext)
{
    if (!IsExecuted())
    {
        SetExecuted();
    }
    BaseTaskModel::SetDone(delayBeforeOpenNext);
}

void DoItWithTaskModel::IncreaseProducedItemsCounter()
{
    ++static_cast<DoItWithTaskState&>(State()).ProducedItemsCounter;
    Save();
}

int32_t DoItWithTaskModel::ProducedItemsCounter() const
{
    return static_cast<const DoItWithTaskState&>(*_taskState).ProducedItemsCounter;
}

} // namespace Hearthly::Merge
