/*
 * Marks the task executed before taking its required items, then announces and returns that same
 * list of items.
 */
#include "TasksSystem/AvailableTaskExecutor.h"

#include "TaskModel/BaseTaskModel.h"

namespace Hearthly::Merge
{

Platform::Task<TaskItemList> AvailableTaskExecutor::Execute()
{
    _taskModel->SetExecuted();
    TaskItemList taken = TakeRequiredResources();
    ExecutionStarted.Raise(this, taken);
    co_return taken;
}

} // namespace Hearthly::Merge
