/*
 * Takes one task through its life and saves its progress in the key-value store. Init must come
 * first, as it sets the name that forms the store key and gives the model its state. From there
 * the task is opened, executed and finished, and finishing opens the nodes linked after it, which
 * is how progress moves through the graph. Waits run as coroutines in one scope, so DeInit can
 * cancel them together.
 */
#include "TaskModel/BaseTaskModel.h"

#include "Analytics/AnalyticsEvents.h"
#include "Analytics/IAnalytics.h"
#include "Config/RequiredResourcesTaskConfig.h"
#include "Core/ItemLevelMatch.h"
#include "Core/VersionProvider.h"
#include "Platform/Format.h"
#include "Platform/IKeyValueStore.h"
#include "Platform/ILog.h"
#include "Platform/Scheduler.h"
#include "ScenesLoader/IScenesLoader.h"

namespace Hearthly::Merge
{

namespace
{
constexpr int LoadedOpenDelayMs = 1000;
}

BaseTaskModel::BaseTaskModel(TaskModelServices services) : _services(services), _scope(services.Log) {}

BaseTaskModel::~BaseTaskModel() = default;

void BaseTaskModel::Init(const Config::TaskConfig& config)
{
    // Only the address is kept, so the record must outlive the model.
    _taskConfig = &config;
    _name = config.Name;
    Init();
}

std::string BaseTaskModel::VersionedName() const
{
    // The version is part of the key, so a state stored under another version is not found and the
    // task starts fresh.
    return _name + "_" + std::string(VersionProvider::Version);
}

void BaseTaskModel::Init()
{
    const std::string key = VersionedName();
    if (!_services.Store->HasKey(key))
    {
        CreateNewState();
        _isFreshState = true;
        // The first task of a fresh game is open from its start: that is its opening.
        if (IsOpen() && _services.Analytics != nullptr)
        {
            // CreateNewState sets the open flag directly, bypassing SetIsOpen, so the opening is
            // reported here; Opened is not raised.
            AnalyticsEvents::TaskOpened(*_services.Analytics, _name);
        }
        return;
    }
    std::string error;
    const std::string stored = _services.Store->GetString(key);
    auto state = LoadTaskState(stored, error);
    if (state == nullptr)
    {
        // A state that cannot be read must not stop the game: the task starts fresh, and the text is
        // kept aside so the first change does not destroy it.
        const std::string aside = key + UnreadableSuffix;
        _services.Store->SetString(aside, stored);
        _services.Log->Error(Platform::Format("Task state {0} is malformed ({1}); the task starts fresh, the text is kept under {2}",
                                              key, error, aside));
        CreateNewState();
        _isFreshState = true;
        return;
    }
    _taskState = std::move(state);
    _isFreshState = false;
    StateLoaded();
    if (IsOpen() && !IsDone())
    {
        _scope.Spawn(OpenAfterLoad());
    }
}

Platform::Task<void> BaseTaskModel::OpenAfterLoad()
{
    co_await _services.Scheduler->Delay(LoadedOpenDelayMs);
    // The task may have been finished (or its state replaced) during the wait.
    if (IsOpen() && !IsDone())
    {
        Opened.Raise(this);
    }
}

void BaseTaskModel::CreateNewState()
{
    auto state = std::make_unique<TaskState>();
    state->_isOpen = _taskConfig != nullptr && _taskConfig->IsFirstTask;
    _taskState = std::move(state);
}

void BaseTaskModel::Save()
{
    if (_taskState == nullptr)
    {
        return;
    }
    _services.Store->SetString(VersionedName(), _taskState->ToJson());
    StateSaved.Raise(this);
}

void BaseTaskModel::SetIsOpen(bool isOpen)
{
    if (!isOpen || _taskState == nullptr || _taskState->_isOpen)
    {
        return;
    }
    _taskState->_isOpen = true;
    // Set before the event so listeners can tell a live opening from a reloaded one.
    OpenTime = _services.Scheduler->NowMs();
    // Told before the listeners run: one of them may finish the task at once.
    if (_services.Analytics != nullptr)
    {
        AnalyticsEvents::TaskOpened(*_services.Analytics, _name);
    }
    Opened.Raise(this);
    // Saved after the listeners have run, so whatever they changed in the state is written too.
    Save();
}

void BaseTaskModel::SetToExecuting()
{
    // State() dereferences without a check, so the state must already exist.
    State().IsExecuting = true;
    ExecutionStarted.Raise(this);
    Save();
}

void BaseTaskModel::SetExecuted()
{
    State().IsExecuting = false;
    State().IsExecuted = true;
    // Written before Executed is raised, so a listener finds the stored state up to date.
    Save();
    Executed.Raise(this);
}

void BaseTaskModel::SetRewardsTaken()
{
    State().IsRewardsTaken = true;
}

void BaseTaskModel::OnReadyToExecute()
{
    BecameReadyToExecute.Raise(this);
}

void BaseTaskModel::SetDone(int delayBeforeOpenNext)
{
    if (_taskState == nullptr || _taskState->IsDone)
    {
        return;
    }
    // Set before any other node or listener runs, so a nested SetDone returns at the guard above
    // and nothing is opened or reported twice.
    _taskState->IsDone = true;
    for (auto* next : NextNodes)
    {
        if (next != nullptr && next->IsDialog())
        {
            next->SetIsOpen(true);
        }
    }
    Save();
    Done.Raise(this);
    if (_taskConfig != nullptr && _taskConfig->IsLastTask && _services.ScenesLoader != nullptr)
    {
        _services.ScenesLoader->ChangeScene(_taskConfig->NextSceneIndex);
    }
    if (_services.Analytics != nullptr)
    {
        AnalyticsEvents::TaskFinished(*_services.Analytics, _name);
    }
    _scope.Spawn(OpenNextTasks(delayBeforeOpenNext));
}

Platform::Task<void> BaseTaskModel::OpenNextTasks(int delayBeforeOpenNext)
{
    if (delayBeforeOpenNext > 0)
    {
        co_await _services.Scheduler->Delay(delayBeforeOpenNext);
    }
    // NextNodes is read after the wait and its pointers are not owned, so the linked models must
    // still be alive by then. Dialogs are skipped because SetDone has opened them already.
    for (auto* next : NextNodes)
    {
        if (next != nullptr && !next->IsDialog())
        {
            next->SetIsOpen(true);
        }
    }
    NextTasksOpened.Raise(this);
}

void BaseTaskModel::Clear()
{
    // The state in memory is kept, so a later Save writes the versioned key again.
    _services.Store->DeleteKey(_name);
    _services.Store->DeleteKey(VersionedName());
}

void BaseTaskModel::DeInit()
{
    _scope.Clear();
}

std::string BaseTaskModel::StateJson() const
{
    return _taskState != nullptr ? _taskState->ToJson() : std::string();
}

bool BaseTaskModel::RestoreStateJson(const std::string& json)
{
    std::string error;
    // Parsed into a local first, so a malformed text leaves the current state untouched. A good
    // one replaces it in memory only: this method neither writes to the store nor raises Opened.
    auto state = LoadTaskState(json, error);
    if (state == nullptr)
    {
        _services.Log->Error(
            Platform::Format("Task state {0} is malformed ({1}); the task keeps its state", VersionedName(), error));
        return false;
    }
    _taskState = std::move(state);
    _isFreshState = false;
    StateLoaded();
    return true;
}

bool BaseTaskModel::CountedItemsCoverRequirements(const std::vector<Config::TaskResource>& counted) const
{
    const auto* record = dynamic_cast<const Config::RequiredResourcesTaskConfig*>(_taskConfig);
    if (record == nullptr || _taskState == nullptr)
    {
        return false;
    }
    for (const auto& required : record->RequiredResources)
    {
        // Each requirement sums the counted entries that match it, starting from zero: entries of
        // 2 and 1 meet a requirement of 3, while a single 2 fails the whole check. An empty
        // requirement list passes.
        int32_t have = 0;
        for (const auto& item : counted)
        {
            if (ItemLevelMatch::Matches(item.ItemId, item.Level, required.ItemId, required.Level))
            {
                have += item.Count;
            }
        }
        if (have < required.Count)
        {
            return false;
        }
    }
    return true;
}

} // namespace Hearthly::Merge
