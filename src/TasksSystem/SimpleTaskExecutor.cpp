/*
 * Binds an executor to its task's model and that model's config.
 */
#include "TasksSystem/SimpleTaskExecutor.h"

#include "TaskModel/BaseTaskModel.h"

namespace Hearthly::Merge
{

void SimpleTaskExecutor::Init(BaseTaskModel& model)
{
    _model = &model;
    _config = &model.TaskConfig();
}

} // namespace Hearthly::Merge
