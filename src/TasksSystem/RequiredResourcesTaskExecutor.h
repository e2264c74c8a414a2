#pragma once

#include "Config/RequiredResourcesTaskConfig.h"
#include "TasksSystem/ITaskExecutor.h"
#include "TasksSystem/TaskExecutorServices.h"

namespace Hearthly::Merge
{

// The base of tasks that hand in required items from the board and the storehouse.
class RequiredResourcesTaskExecutor : public ITaskExecutor
{
public:
    explicit RequiredResourcesTaskExecutor(const TaskExecutorServices& services) : _services(services) {}

    bool CanBeExecuted() override;
    // Takes the required items; does not mark the model.
    Platform::Task<TaskItemList> Execute() override;
    void Init(BaseTaskModel& model) override;
    void DeInit() override {}

    const Config::TaskConfig& TaskConfig() const override { return *_taskConfig; }
    BaseTaskModel& TaskModel() const override { return *_taskModel; }

protected:
    // Board items first (cell order), then the storehouse; clears cells and removes stored items.
    TaskItemList TakeRequiredResources();

    TaskExecutorServices _services;
    BaseTaskModel* _taskModel = nullptr;
    const Config::RequiredResourcesTaskConfig* _taskConfig = nullptr;
};

} // namespace Hearthly::Merge
