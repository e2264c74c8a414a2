/*
 * Makes the tutorial executable once two marker keys, one for placing into storage and one for
 * removing from it, both exist in the key-value store.
 */
#include "TaskModel/StorageTutorialTaskModel.h"

#include "Platform/IKeyValueStore.h"

namespace Hearthly::Merge
{

bool StorageTutorialTaskModel::CanBeExecuted() const
{
    return !IsWaitingForPlaceToStorage() && !IsWaitingForRemoveFromStorage();
}

std::unique_ptr<TaskState> StorageTutorialTaskModel::LoadTaskState(const std::string& json, std::string& error)
{
    // Nothing beyond the common members is saved with the task, because the tutorial's progress
    // lives in the store.
    auto state = std::make_unique<TaskState>();
    if (!state->FromJson(json, error))
    {
        return nullptr;
    }
    return state;
}

bool StorageTutorialTaskModel::IsWaitingForPlaceToStorage() const
{
    // Only the key's presence counts; its value is not read.
    return !_services.Store->HasKey(PlacedToStorageKey);
}

void StorageTutorialTaskModel::SetIsWaitingForPlaceToStorage(bool waiting)
{
    if (!waiting)
    {
        _services.Store->SetInt(PlacedToStorageKey, 1);
    }
}

bool StorageTutorialTaskModel::IsWaitingForRemoveFromStorage() const
{
    return !_services.Store->HasKey(RemoveFromStorageKey);
}

void StorageTutorialTaskModel::SetIsWaitingForRemoveFromStorage(bool waiting)
{
    if (!waiting)
    {
        _services.Store->SetInt(RemoveFromStorageKey, 1);
    }
}

} // namespace Hearthly::Merge
