#pragma once

#include "TaskModel/BaseTaskModel.h"

namespace Hearthly::Merge
{

// The storage tutorial: two flags kept under their own keys, so they survive new task states.
class StorageTutorialTaskModel : public BaseTaskModel
{
public:
    static constexpr const char* PlacedToStorageKey = "PlacedToStorage";
    static constexpr const char* RemoveFromStorageKey = "RemovetFromStorage"; // the stored key's spelling

    using BaseTaskModel::BaseTaskModel;

    bool CanBeExecuted() const override;
    std::unique_ptr<TaskState> LoadTaskState(const std::string& json, std::string& error) override;

    bool IsWaitingForPlaceToStorage() const;
    // Setting false stores 1 under "PlacedToStorage"; setting true does nothing.
    void SetIsWaitingForPlaceToStorage(bool waiting);
    bool IsWaitingForRemoveFromStorage() const;
    void SetIsWaitingForRemoveFromStorage(bool waiting);
};

} // namespace Hearthly::Merge
