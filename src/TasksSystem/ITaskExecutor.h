#pragma once

#include "Config/TaskConfig.h"
#include "Platform/Event.h"
#include "Platform/Task.h"

#include <memory>
#include <vector>

namespace Hearthly::Merge
{

class BaseTaskModel;
class ICellItem;

using TaskItemList = std::vector<std::shared_ptr<ICellItem>>;

// What one kind of task asks of the player: it watches the board from the task's opening, feeds
// progress into the model, answers whether the task can be executed and performs the execution.
class ITaskExecutor
{
public:
    virtual ~ITaskExecutor() = default;

    // Raised when the executor hands in items for its task.
    Platform::Event<ITaskExecutor*, TaskItemList> ExecutionStarted;

    // Executes the task; the result is the list of items spent.
    virtual Platform::Task<TaskItemList> Execute() = 0;
    virtual bool CanBeExecuted() = 0;
    // Binds the executor to its model and starts watching.
    virtual void Init(BaseTaskModel& model) = 0;
    // Drops every subscription the executor made.
    virtual void DeInit() = 0;
    // The whole graph has been set up and linked (shortcuts that open next tasks wait for it).
    virtual void GraphLinked() {}

    virtual const Config::TaskConfig& TaskConfig() const = 0;
    virtual BaseTaskModel& TaskModel() const = 0;
};

} // namespace Hearthly::Merge
