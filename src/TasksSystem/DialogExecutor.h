#pragma once

#include "Config/DialogConfig.h"
#include "Platform/Event.h"
#include "TasksSystem/SimpleTaskExecutor.h"

namespace Hearthly::Merge
{

// A dialog is executed by its window; when it is done the executor may start the flying seeds.
class DialogExecutor : public SimpleTaskExecutor
{
public:
    using SimpleTaskExecutor::SimpleTaskExecutor;

    Platform::Task<TaskItemList> Execute() override { co_return TaskItemList{}; }
    bool CanBeExecuted() override { return true; }
    void Init(BaseTaskModel& model) override;
    void DeInit() override { _done.Disconnect(); }

private:
    const Config::DialogConfig* _dialogConfig = nullptr;
    Platform::ScopedConnection _done;
};

} // namespace Hearthly::Merge
