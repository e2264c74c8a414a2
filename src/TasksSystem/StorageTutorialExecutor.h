#pragma once

#include "Platform/Event.h"
#include "TasksSystem/SimpleTaskExecutor.h"

namespace Hearthly::Merge
{

class StorageTutorialTaskModel;

// The storage tutorial: notes when the step's item was put into and taken out of the storehouse.
class StorageTutorialExecutor : public SimpleTaskExecutor
{
public:
    using SimpleTaskExecutor::SimpleTaskExecutor;

    Platform::Task<TaskItemList> Execute() override;
    bool CanBeExecuted() override { return false; }
    void Init(BaseTaskModel& model) override;
    void DeInit() override;

private:
    void Model_Opened();

    StorageTutorialTaskModel* _taskModel = nullptr;
    Platform::ScopedConnection _opened;
    Platform::Subscriptions _storehouse;
};

} // namespace Hearthly::Merge
