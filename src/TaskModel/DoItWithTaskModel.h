#pragma once

#include "TaskModel/BaseTaskModel.h"
#include "TaskModel/DoItWithTaskState.h"

namespace Hearthly::Merge
{

// Produce-with: counts items a given source produced.
class DoItWithTaskModel : public BaseTaskModel
{
public:
    using BaseTaskModel::BaseTaskModel;

    bool CanBeExecuted() const override;
    std::unique_ptr<TaskState> LoadTaskState(const std::string& json, std::string& error) override;
    // Starts closed whatever IsFirstTask says.
    void CreateNewState() override;
    // Executes first when the task is not executed yet.
    void SetDone(int delayBeforeOpenNext) override;

    void IncreaseProducedItemsCounter();
    int32_t ProducedItemsCounter() const;
};

} // namespace Hearthly::Merge
