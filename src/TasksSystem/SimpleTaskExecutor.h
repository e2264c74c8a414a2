/*
 * Gives executors shared storage for services, model and config, filled by Init.
 */
#pragma once

#include "TasksSystem/ITaskExecutor.h"
#include "TasksSystem/TaskExecutorServices.h"

namespace Hearthly::Merge
{

// What every executor keeps: its services, its model and its record.
class SimpleTaskExecutor : public ITaskExecutor
{
public:
    explicit SimpleTaskExecutor(const TaskExecutorServices& services) : _services(services) {}

    void Init(BaseTaskModel& model) override;
    void DeInit() override {}
    // Dereferences a pointer that is null until Init has run, as does TaskModel.
    const Config::TaskConfig& TaskConfig() const override { return *_config; }
    BaseTaskModel& TaskModel() const override { return *_model; }

protected:
    TaskExecutorServices _services;
    // Not owned; the model must outlive its use here.
    BaseTaskModel* _model = nullptr;
    const Config::TaskConfig* _config = nullptr;
};

} // namespace Hearthly::Merge
