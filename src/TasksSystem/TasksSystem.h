#pragma once

#include "GameController/ITasksGate.h"
#include "Platform/AsyncScope.h"
#include "TaskModel/TaskModelFactory.h"
#include "TasksSystem/ITaskTutorial.h"
#include "TasksSystem/ITasksSystem.h"
#include "TasksSystem/TaskExecutorServices.h"
#include "TasksSystem/TasksGraph.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace Hearthly::Merge
{

// Runs the task graph: one model and one executor per record, linked along NextNodes. Watches the
// board and the models, decides which open task became executable, executes, pays rewards and
// finishes tasks, and names the active dialog and tutorial task. Also the board controller's gate.
class TasksSystem : public ITasksSystem, public ITasksGate
{
public:
    TasksSystem(TaskExecutorServices services, TaskModelFactory modelFactory, ITaskTutorial* tutorial);
    ~TasksSystem() override;
    TasksSystem(const TasksSystem&) = delete;
    TasksSystem& operator=(const TasksSystem&) = delete;

    // ITasksSystem
    std::vector<BaseTaskModel*> GetTasks() const override;
    ModelEvent& Opened() override { return _opened; }
    BaseTaskModel* GetLastCompletedTask() const override { return _lastCompletedTask; }
    DialogModel* GetActiveDialog() const override;
    bool CanBeExecuted(const BaseTaskModel& task) override;
    bool Execute(BaseTaskModel& task) override;
    Platform::Task<bool> TakeRewards(BaseTaskModel& task) override;
    void InitExecutors(const TasksGraph& graph) override;
    BaseTaskModel* GetReadyTask() override;
    Platform::Event<>& Changed() override { return _changed; }
    void SetChanged() override { _changed.Raise(); }
    ModelEvent& BecameReadyToExecute() override { return _becameReadyToExecute; }
    Platform::Event<>& Initialized() override { return _initialized; }
    ModelItemsEvent& ExecutionStarted() override { return _executionStarted; }
    ModelItemsEvent& Executed() override { return _executed; }
    ModelEvent& Done() override { return _done; }
    ModelEvent& RewardsTaken() override { return _rewardsTaken; }
    std::vector<BaseTaskModel*> AllModels() const override;
    BaseTaskModel* FindModel(std::string_view name) const override;

    // ITasksGate
    bool HasReadyTask() const override;
    bool LastCompletedTaskDontSelect() const override;

    // Drops every executor, model and subscription, and cancels pending executions.
    void Dispose();
    // The update pass (also run by the grid's StateChanged and CellOccupied).
    void UpdateTasks();

private:
    struct Entry
    {
        const Config::TaskConfig* Config = nullptr;
        std::unique_ptr<BaseTaskModel> Model;
        std::unique_ptr<ITaskExecutor> Executor;
    };

    std::unique_ptr<ITaskExecutor> CreateExecutor(const Config::TaskConfig& config) const;
    bool Qualifies(const Entry& entry);
    Entry* FindEntry(const BaseTaskModel& model) const;
    Platform::Task<void> ExecuteAsync(Entry& entry);
    void RepairHouse(const Config::TaskConfig& config, const BaseTaskModel& model);
    void Model_Opened(BaseTaskModel* model);
    void Model_Done(BaseTaskModel* model);

    TaskExecutorServices _services;
    TaskModelFactory _modelFactory;
    ITaskTutorial* _tutorial;

    ModelEvent _opened;
    ModelEvent _done;
    Platform::Event<> _changed;
    Platform::Event<> _initialized;
    ModelItemsEvent _executed;
    ModelItemsEvent _executionStarted;
    ModelEvent _rewardsTaken;
    ModelEvent _becameReadyToExecute;

    // Graph order: task records, then dialog records.
    std::vector<Entry> _executors;
    std::map<const BaseTaskModel*, std::size_t> _index;
    BaseTaskModel* _lastCompletedTask = nullptr;
    std::set<const BaseTaskModel*> _signalledTasks;
    Platform::Subscriptions _gridSubscriptions;
    Platform::Subscriptions _modelSubscriptions;
    Platform::AsyncScope _scope;
    int _updateDepth = 0;
};

} // namespace Hearthly::Merge
