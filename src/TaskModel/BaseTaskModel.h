#pragma once

#include "Config/TaskConfig.h"
#include "Platform/AsyncScope.h"
#include "Platform/Event.h"
#include "TaskModel/TaskModelServices.h"
#include "TaskModel/TaskState.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Hearthly::Merge
{

// The live state of one graph node: open, executing, executed, rewarded, done, plus what its kind
// counts. The model saves its state as JSON under VersionedName in the key-value store after every
// change (the first opening of a fresh first task and the rewards flag excepted).
//
// For the save system: StateJson() gives the current state's text, RestoreStateJson() puts a text
// back (same rules as loading), and StateSaved is raised after every write.
class BaseTaskModel
{
public:
    using ModelEvent = Platform::Event<BaseTaskModel*>;
    // A stored state that could not be read is kept under its key with this suffix.
    static constexpr const char* UnreadableSuffix = ".unreadable";

    explicit BaseTaskModel(TaskModelServices services);
    BaseTaskModel(const BaseTaskModel&) = delete;
    BaseTaskModel& operator=(const BaseTaskModel&) = delete;
    virtual ~BaseTaskModel();

    // --- the overridable operations, in slot order ---
    virtual bool CanBeExecuted() const = 0;
    // Remembers the record, takes its name, then loads or creates the state.
    virtual void Init(const Config::TaskConfig& config);
    virtual void Save();
    // Finishes the task: opens the next dialogs at once, the next tasks after delayBeforeOpenNext ms.
    virtual void SetDone(int delayBeforeOpenNext);
    virtual void SetExecuted();
    // Parses a stored text into this model's kind of state; nullptr (error set) when malformed.
    virtual std::unique_ptr<TaskState> LoadTaskState(const std::string& json, std::string& error) = 0;
    virtual void CreateNewState();
    virtual void Init();
    // Deletes the model's keys from the store.
    virtual void Clear();

    // --- state ---
    bool IsOpen() const { return _taskState && _taskState->_isOpen; }
    // Opens the task (true only; nothing closes a task). Opening an open task does nothing.
    void SetIsOpen(bool isOpen);
    bool IsExecuting() const { return _taskState && _taskState->IsExecuting; }
    bool IsExecuted() const { return _taskState && _taskState->IsExecuted; }
    bool IsRewardsTaken() const { return _taskState && _taskState->IsRewardsTaken; }
    bool IsDone() const { return _taskState && _taskState->IsDone; }
    // The state came from CreateNewState in this run (nothing was stored for the task).
    bool IsFreshState() const { return _isFreshState; }

    void SetToExecuting();
    // Does not save; the SetDone that follows does.
    void SetRewardsTaken();
    void OnReadyToExecute();

    // Cancels the model's waits (the delayed Opened, the rest of a SetDone).
    void DeInit();

    const Config::TaskConfig& TaskConfig() const { return *_taskConfig; }
    bool HasConfig() const { return _taskConfig != nullptr; }
    const std::string& Name() const { return _name; }
    std::string VersionedName() const;
    const TaskState* State() const { return _taskState.get(); }

    // --- the save system's view ---
    std::string StateJson() const;
    // Replaces the state with a stored text; false (logged, state unchanged) when malformed.
    bool RestoreStateJson(const std::string& json);

    // Scheduler time of the last opening in this run; none until then.
    std::optional<int64_t> OpenTime;
    // Read by the tutorial scripts; nothing sets it.
    bool Skip = false;
    // Models of the record's NextNodes, filled in by the tasks system; not owned.
    std::vector<BaseTaskModel*> NextNodes;

    ModelEvent Opened;
    ModelEvent Done;
    ModelEvent NextTasksOpened;
    ModelEvent ExecutionStarted;
    ModelEvent Executed;
    ModelEvent BecameReadyToExecute;
    // Raised after every write of the state to the store.
    ModelEvent StateSaved;

protected:
    // Whether the counted items cover every requirement of a task with required items (false for a
    // task without them), each matched by kind and level.
    bool CountedItemsCoverRequirements(const std::vector<Config::TaskResource>& counted) const;
    TaskState& State() { return *_taskState; }
    void SetState(std::unique_ptr<TaskState> state) { _taskState = std::move(state); }
    // Called after a state was loaded or restored (dialogs rebuild their phrase flags).
    virtual void StateLoaded() {}
    virtual bool IsDialog() const { return false; }

    TaskModelServices _services;
    const Config::TaskConfig* _taskConfig = nullptr;
    std::unique_ptr<TaskState> _taskState;

private:
    Platform::Task<void> OpenAfterLoad();
    Platform::Task<void> OpenNextTasks(int delayBeforeOpenNext);

    std::string _name;
    bool _isFreshState = false;
    Platform::AsyncScope _scope;
};

} // namespace Hearthly::Merge
