#pragma once

#include "TaskModel/BaseTaskModel.h"
#include "TaskModel/DoItTaskState.h"

namespace Hearthly::Merge
{

// Create-and-collect: counts created items per kind and level.
class DoItTaskModel : public BaseTaskModel
{
public:
    using BaseTaskModel::BaseTaskModel;

    // Every required entry is covered by a collected entry of the same kind and level (the one
    // matcher: kinds without levels match whatever level was counted).
    bool CanBeExecuted() const override;
    std::unique_ptr<TaskState> LoadTaskState(const std::string& json, std::string& error) override;
    // Starts closed whatever IsFirstTask says.
    void CreateNewState() override;

    void IncreaseCollectedResource(ItemId itemId, int32_t level);
    const std::vector<Config::TaskResource>& CollectedResources() const;
};

} // namespace Hearthly::Merge
