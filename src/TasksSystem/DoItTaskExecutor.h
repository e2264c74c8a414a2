#pragma once

#include "Config/DoItTaskConfig.h"
#include "Platform/Event.h"
#include "TasksSystem/SimpleTaskExecutor.h"

#include <map>
#include <memory>

namespace Hearthly::Merge
{

class DoItTaskModel;

// Create-and-collect: counts items created on the board after the opening; executing selects the
// matching items nearest to the task's character.
class DoItTaskExecutor : public SimpleTaskExecutor
{
public:
    using SimpleTaskExecutor::SimpleTaskExecutor;

    Platform::Task<TaskItemList> Execute() override;
    bool CanBeExecuted() override;
    void Init(BaseTaskModel& model) override;
    void DeInit() override;

private:
    void StartWatching();
    void Item_Created(const std::shared_ptr<ICellItem>& item);
    void Item_CreationCompleted(const std::shared_ptr<ICellItem>& item);
    TaskItemList SelectNearest() const;

    DoItTaskModel* _taskModel = nullptr;
    const Config::DoItTaskConfig* _taskConfig = nullptr;
    std::map<std::shared_ptr<ICellItem>, Platform::ScopedConnection> _subscribers;
    Platform::ScopedConnection _opened;
    Platform::ScopedConnection _itemCreated;
};

} // namespace Hearthly::Merge
