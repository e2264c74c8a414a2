/*
 * Decides whether the storage steps are finished from key presence in the store, not from the task
 * state, so the loaded state carries just the base flags. The task can be executed once both keys
 * exist.
 */
#include "TaskModel/StorageTurorialTaskModel.h"

#include "Platform/IKeyValueStore.h"

namespace Hearthly::Merge
{

bool StorageTurorialTaskModel::CanBeExecuted() const
{
    return !IsWaitingForPlaceToStorage() && !IsWaitingForRemoveFromStorage();
}

std::unique_ptr<TaskState> StorageTurorialTaskModel::LoadTaskState(const std::string& json, std::string& error)
{
    auto state = std::make_unique<TaskState>();
    if (!state->FromJson(json, error))
    {
        return nullptr;
    }
    return state;
}

bool StorageTurorialTaskModel::IsWaitingForPlaceToStorage() const
{
    // Only presence counts: a stored 0 would also end the wait.
    return !_services.Store->HasKey(PlacedToStorageKey);
}

void StorageTurorialTaskModel::SetIsWaitingForPlaceToStorage(bool waiting)
{
    if (!waiting)
    {
        _services.Store->SetInt(PlacedToStorageKey, 1);
    }
}

bool StorageTurorialTaskModel::IsWaitingForRemoveFromStorage() const
{
    return !_services.Store->HasKey(RemovetFromStorageKey);
}

void StorageTurorialTaskModel::SetIsWaitingForRemoveFromStorage(bool waiting)
{
    // True removes nothing, so a finished step stays finished.
    if (!waiting)
    {
        _services.Store->SetInt(RemovetFromStorageKey, 1);
    }
}

} // namespace Hearthly::Merge
