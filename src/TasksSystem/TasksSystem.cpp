#include "TasksSystem/TasksSystem.h"

#include "TaskModel/DialogModel.h"

namespace Hearthly::Merge
{

TasksSystem::TasksSystem(TaskExecutorServices services, TaskModelFactory modelFactory, Tutorial* tutorial)
    : _services(services), _modelFactory(modelFactory), _tutorial(tutorial)
{
}

TasksSystem::~TasksSystem()
{
    Dispose();
}

std::vector<BaseTaskModel*> TasksSystem::GetTasks() const { return {}; }
DialogModel* TasksSystem::GetActiveDialog() const { return nullptr; }
bool TasksSystem::CanBeExecuted(const BaseTaskModel&) { return false; }
bool TasksSystem::Execute(BaseTaskModel&) { return false; }
Platform::Task<bool> TasksSystem::TakeRewards(BaseTaskModel&) { co_return false; }
void TasksSystem::InitExecutors(const TasksGraph&) {}
BaseTaskModel* TasksSystem::GetReadyTask() { return nullptr; }
std::vector<BaseTaskModel*> TasksSystem::AllModels() const { return {}; }
BaseTaskModel* TasksSystem::FindModel(std::string_view) const { return nullptr; }
bool TasksSystem::HasReadyTask() const { return false; }
bool TasksSystem::LastCompletedTaskDontSelect() const { return false; }
void TasksSystem::Dispose() {}
void TasksSystem::UpdateTasks() {}

} // namespace Hearthly::Merge
