#pragma once

#include "TaskModel/BaseTaskModel.h"

namespace Hearthly::Merge
{

// The model of available, achievement, upgrade and cooking-tutorial tasks. For records with
// required items it can be executed when the board and the storehouse hold them.
class TaskModel : public BaseTaskModel
{
public:
    using BaseTaskModel::BaseTaskModel;

    bool CanBeExecuted() const override;
    std::unique_ptr<TaskState> LoadTaskState(const std::string& json, std::string& error) override;
};

} // namespace Hearthly::Merge
