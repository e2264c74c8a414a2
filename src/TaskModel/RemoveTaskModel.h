#pragma once

#include "TaskModel/BaseTaskModel.h"
#include "TaskModel/RemoveTaskState.h"

namespace Hearthly::Merge
{

class ICellItem;

// Removals: counts removed items per kind and level.
class RemoveTaskModel : public BaseTaskModel
{
public:
    using BaseTaskModel::BaseTaskModel;

    bool CanBeExecuted() const override;
    std::unique_ptr<TaskState> LoadTaskState(const std::string& json, std::string& error) override;
    void CreateNewState() override;

    void AddRemovedResource(const ICellItem& removedItem);
    void AddRemovedResource(ItemId itemId, int32_t level);
    // Raised at every opening step of a chest.
    void OpenChestStep();
    const std::vector<Config::TaskResource>& RemovedResources() const;

    ModelEvent ChestOpenStepCompleted;
};

} // namespace Hearthly::Merge
