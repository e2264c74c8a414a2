/*
 * Finishes the task at once with no delay and returns no items.
 */
#include "TasksSystem/CookingTutorialExecutor.h"

#include "TaskModel/BaseTaskModel.h"

namespace Hearthly::Merge
{

Platform::Task<TaskItemList> CookingTutorialExecutor::Execute()
{
    _model->SetDone(0);
    co_return TaskItemList{};
}

} // namespace Hearthly::Merge
