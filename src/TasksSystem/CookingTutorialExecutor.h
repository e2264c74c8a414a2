#pragma once

#include "TasksSystem/SimpleTaskExecutor.h"

namespace Hearthly::Merge
{

// The cooking tutorial: its script finishes the task.
class CookingTutorialExecutor : public SimpleTaskExecutor
{
public:
    using SimpleTaskExecutor::SimpleTaskExecutor;

    Platform::Task<TaskItemList> Execute() override;
    bool CanBeExecuted() override { return false; }
};

} // namespace Hearthly::Merge
