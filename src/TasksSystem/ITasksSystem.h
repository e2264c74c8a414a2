#pragma once

#include "Platform/Event.h"
#include "Platform/Task.h"
#include "TasksSystem/ITaskExecutor.h"

#include <string_view>
#include <vector>

namespace Hearthly::Merge
{

class BaseTaskModel;
class DialogModel;
class TasksGraph;

// The single entry of the interface into the task world.
class ITasksSystem
{
public:
    using ModelEvent = Platform::Event<BaseTaskModel*>;
    using ModelItemsEvent = Platform::Event<BaseTaskModel*, TaskItemList>;

    virtual ~ITasksSystem() = default;

    // Open tasks and dialogs that are not done, newest opening first; equal times in graph order.
    virtual std::vector<BaseTaskModel*> GetTasks() const = 0;
    virtual ModelEvent& Opened() = 0;
    // The task last started executing or last done.
    virtual BaseTaskModel* GetLastCompletedTask() const = 0;
    // The first open dialog that is not done, in graph order.
    virtual DialogModel* GetActiveDialog() const = 0;
    virtual bool CanBeExecuted(const BaseTaskModel& task) = 0;
    // Executes the task when it qualifies now (open, not executing, executed or done, its
    // requirements met); returns at once. False, and nothing happens, otherwise (a stale press).
    virtual bool Execute(BaseTaskModel& task) = 0;
    // Gives the rewards and finishes the task. False when refused: the task is not executed, its
    // rewards were taken already, or the board has no room (a message says so).
    virtual Platform::Task<bool> TakeRewards(BaseTaskModel& task) = 0;
    virtual void InitExecutors(const TasksGraph& graph) = 0;
    // The first task in graph order that qualifies as the update pass counts it, or nullptr.
    virtual BaseTaskModel* GetReadyTask() = 0;
    virtual Platform::Event<>& Changed() = 0;
    virtual void SetChanged() = 0;
    virtual ModelEvent& BecameReadyToExecute() = 0;
    virtual Platform::Event<>& Initialized() = 0;
    virtual ModelItemsEvent& ExecutionStarted() = 0;
    virtual ModelItemsEvent& Executed() = 0;
    virtual ModelEvent& Done() = 0;
    virtual ModelEvent& RewardsTaken() = 0;

    // Every model in graph order (open or not), for the harness and the save system.
    virtual std::vector<BaseTaskModel*> AllModels() const = 0;
    virtual BaseTaskModel* FindModel(std::string_view name) const = 0;
};

} // namespace Hearthly::Merge
