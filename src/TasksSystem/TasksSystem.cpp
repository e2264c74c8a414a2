/*
 * Builds one model and one executor per graph record, then drives them from events. Board changes,
 * finished tasks and newly opened successors lead to UpdateTasks, which looks for tasks that have
 * become executable and announces, executes or finishes them. ExecuteAsync runs the executor, and
 * a task with rewards then waits until TakeRewards finishes it. InitExecutors must run before the
 * queries return anything, and it starts by disposing of the previous graph. Entries live in one
 * vector that stays unchanged between those two calls, so running executions and the index can
 * point into it.
 */
#include "TasksSystem/TasksSystem.h"

#include "Config/RequiredResourcesTaskConfig.h"
#include "Config/UpgradeTaskConfig.h"
#include "GameMessageSystem/IGameMessages.h"
#include "GameModel/Grid.h"
#include "RequiredResourcesChecker/RequiredResourcesChecker.h"
#include "Platform/ILog.h"
#include "PlayerInfo/IPlayerInfo.h"
#include "PlayerInfo/PlayerInfo.h"
#include "TaskModel/DialogModel.h"
#include "TasksSystem/AcheivementTaskExecutor.h"
#include "TasksSystem/AvailableTaskExecutor.h"
#include "TasksSystem/CookingTutorialExecutor.h"
#include "TasksSystem/DialogExecutor.h"
#include "TasksSystem/DoItTaskExecutor.h"
#include "TasksSystem/DoItWithTaskExecutor.h"
#include "TasksSystem/ITaskHouses.h"
#include "TasksSystem/RemoveTaskExecutor.h"
#include "TasksSystem/StorageTutorialExecutor.h"
#include "TasksSystem/UpgradeTaskExecutor.h"

#include <algorithm>

namespace Hearthly::Merge
{

TasksSystem::TasksSystem(TaskExecutorServices services, TaskModelFactory modelFactory, ITaskTutorial* tutorial)
    : _services(services), _modelFactory(modelFactory), _tutorial(tutorial), _scope(services.Log)
{
    if (_services.Grid != nullptr)
    {
        // These callbacks capture this and survive Dispose, so the system keeps following the
        // board when InitExecutors loads another graph.
        _gridSubscriptions += _services.Grid->StateChanged().Subscribe([this] { UpdateTasks(); });
        _gridSubscriptions += _services.Grid->CellOccupied().Subscribe([this](Cell*) { UpdateTasks(); });
    }
}

TasksSystem::~TasksSystem()
{
    // The grid goes first, so a board change during teardown can't start an update pass on entries
    // that are being dropped.
    _gridSubscriptions.Clear();
    Dispose();
}

// The order matters. Pending executions hold references into _executors, so the scope is cleared
// before the entries. Model subscriptions go before DeInit, so that nothing raised during teardown
// comes back into Model_Done or UpdateTasks. The tutorial lets go of its task while the models are
// still alive.
void TasksSystem::Dispose()
{
    _scope.Clear();
    _modelSubscriptions.Clear();
    for (auto& entry : _executors)
    {
        entry.Executor->DeInit();
        entry.Model->DeInit();
    }
    if (_tutorial != nullptr && _tutorial->CurrentTutorialTaskModel() != nullptr)
    {
        _tutorial->SetActiveTutorialTask(nullptr);
    }
    _executors.clear();
    _index.clear();
    _signalledTasks.clear();
    _lastCompletedTask = nullptr;
}

std::unique_ptr<ITaskExecutor> TasksSystem::CreateExecutor(const Config::TaskConfig& config) const
{
    using Kind = Config::TaskConfigKind;
    switch (config.Kind())
    {
    case Kind::AvailableTaskConfig:
        return std::make_unique<AvailableTaskExecutor>(_services);
    case Kind::DoItTaskConfig:
        return std::make_unique<DoItTaskExecutor>(_services);
    case Kind::DoItWithTaskConfig:
        return std::make_unique<DoItWithTaskExecutor>(_services);
    case Kind::RemoveTaskConfig:
        return std::make_unique<RemoveTaskExecutor>(_services);
    case Kind::AcheivementTaskConfig:
        return std::make_unique<AcheivementTaskExecutor>(_services);
    case Kind::UpgradeTaskConfig:
        return std::make_unique<UpgradeTaskExecutor>(_services);
    case Kind::DialogConfig:
        return std::make_unique<DialogExecutor>(_services);
    case Kind::StorageTutorialTaskConfig:
        return std::make_unique<StorageTutorialExecutor>(_services);
    case Kind::CookTutorialTaskConfig:
        return std::make_unique<CookingTutorialExecutor>(_services);
    }
    // A kind with no case gives null, and InitExecutors leaves such a record out of the graph.
    return nullptr;
}

void TasksSystem::InitExecutors(const TasksGraph& graph)
{
    Dispose();
    std::vector<const Config::TaskConfig*> order(graph.TaskConfigs().begin(), graph.TaskConfigs().end());
    // This order becomes the order of _executors, so update passes and name lookups reach tasks
    // before dialogs.
    order.insert(order.end(), graph.DialogConfigs().begin(), graph.DialogConfigs().end());

    std::set<const Config::TaskConfig*> seen;
    for (const auto* record : order)
    {
        // A repeated record ends the build here: the entries made so far stay, but they are not
        // linked and Initialized is not raised.
        if (!seen.insert(record).second)
        {
            _services.Log->Error("Node with task " + record->Name + " already exists");
            return;
        }
        Entry entry;
        entry.Config = record;
        entry.Executor = CreateExecutor(*record);
        entry.Model = _modelFactory.Create(*record);
        if (entry.Executor == nullptr || entry.Model == nullptr)
        {
            continue;
        }
        BaseTaskModel* model = entry.Model.get();
        // Subscribed before Init, so an Opened or Done raised while the model initializes is not
        // missed.
        _modelSubscriptions += model->Opened.Subscribe([this](BaseTaskModel* m) { Model_Opened(m); });
        _modelSubscriptions += model->Done.Subscribe([this](BaseTaskModel* m) { Model_Done(m); });
        _modelSubscriptions += model->NextTasksOpened.Subscribe([this](BaseTaskModel*) { UpdateTasks(); });
        // Forwarded once per hand-in, however often the task is executed.
        _modelSubscriptions += entry.Executor->ExecutionStarted.Subscribe([this, model](ITaskExecutor*, const TaskItemList& items) {
            _executionStarted.Raise(model, items);
            _changed.Raise();
        });
        model->Init(*record);
        // Comes after the model's Init because it reads whether the task is done.
        RepairHouse(*record, *model);
        entry.Executor->Init(*model);
        // The size before the push is the position the entry is about to get, so the first one is
        // stored as 0. Moving the entry moves only the owning pointer; the model keeps its
        // address, which is why it can serve as the key.
        _index[model] = _executors.size();
        _executors.push_back(std::move(entry));
    }

    // Linking needs its own pass, since a record may name a successor that comes later in the
    // order. A successor that was skipped above is logged and left out.
    for (auto& entry : _executors)
    {
        for (const auto* next : entry.Config->NextNodes)
        {
            if (next == nullptr)
            {
                continue;
            }
            auto it = std::find_if(_executors.begin(), _executors.end(),
                                   [next](const Entry& e) { return e.Config == next; });
            if (it != _executors.end())
            {
                entry.Model->NextNodes.push_back(it->Model.get());
            }
            else
            {
                _services.Log->Info(next->Name + " is not in dictionary");
            }
        }
    }
    for (auto& entry : _executors)
    {
        entry.Executor->GraphLinked();
    }
    // An execution that had begun but not completed is started again. This waits until all entries
    // are linked, because finishing a task can involve its successors.
    for (auto& entry : _executors)
    {
        if (entry.Model->IsExecuting() && !entry.Model->IsExecuted())
        {
            _scope.Spawn(ExecuteAsync(entry));
        }
    }
    _initialized.Raise();
}

// Brings a house up to the level that an already finished upgrade grants. It only ever raises:
// with 3 granted, a house at level 2 is set to 3, while one at level 4 is left alone.
void TasksSystem::RepairHouse(const Config::TaskConfig& config, const BaseTaskModel& model)
{
    const auto* upgrade = dynamic_cast<const Config::UpgradeTaskConfig*>(&config);
    if (upgrade == nullptr || !model.IsDone() || _services.Houses == nullptr ||
        !_services.Houses->HasHouse(upgrade->HouseId))
    {
        return;
    }
    const int32_t granted = upgrade->GrantedHouseLevel();
    if (_services.Houses->CurrentLevel(upgrade->HouseId) < granted)
    {
        _services.Houses->SetLevel(upgrade->HouseId, granted);
    }
}

// Returns null for a model outside the current graph, which is how the public calls reject an
// unknown task. The pointer holds until the next Dispose.
TasksSystem::Entry* TasksSystem::FindEntry(const BaseTaskModel& model) const
{
    auto it = _index.find(&model);
    if (it == _index.end())
    {
        return nullptr;
    }
    return const_cast<Entry*>(&_executors[it->second]);
}

// The model's own flags are tested first, so the executor is asked only about open tasks that have
// not started. Dialogs never qualify and so are never executed from here.
bool TasksSystem::Qualifies(const Entry& entry)
{
    const auto& model = *entry.Model;
    return entry.Config->Kind() != Config::TaskConfigKind::DialogConfig && model.IsOpen() && !model.IsExecuted() &&
           !model.IsExecuting() && !model.IsDone() && entry.Executor->CanBeExecuted();
}

void TasksSystem::UpdateTasks()
{
    for (std::size_t i = 0; i < _executors.size(); ++i)
    {
        Entry& entry = _executors[i];
        BaseTaskModel* model = entry.Model.get();
        if (_signalledTasks.count(model) != 0 || !Qualifies(entry))
        {
            continue;
        }
        // Marked before acting, because finishing a task below can lead through Model_Done into a
        // nested UpdateTasks, which must not handle this task again. The mark stays until Dispose,
        // so each task is signalled at most once per graph.
        _signalledTasks.insert(model);
        if (!entry.Config->Rewards.empty())
        {
            if (entry.Config->AutoComplete)
            {
                // Only the execution is automatic; the rewards still have to be collected through
                // TakeRewards.
                _scope.Spawn(ExecuteAsync(entry));
            }
            else
            {
                _becameReadyToExecute.Raise(model);
                model->OnReadyToExecute();
            }
            _changed.Raise();
        }
        else if (entry.Config->Kind() == Config::TaskConfigKind::UpgradeTaskConfig)
        {
            // Without rewards an upgrade still has to build its house: execute, then finish.
            _scope.Spawn(ExecuteAsync(entry));
            _changed.Raise();
        }
        else
        {
            // With neither rewards nor a house to build, the task is finished directly and its
            // executor's Execute is not run.
            model->SetDone(0);
            _changed.Raise();
        }
    }
}

// Asks the executor alone and ignores the model's flags, so this can be true for a task that
// Execute refuses, such as one already executing.
bool TasksSystem::CanBeExecuted(const BaseTaskModel& task)
{
    Entry* entry = FindEntry(task);
    return entry != nullptr && entry->Executor->CanBeExecuted();
}

bool TasksSystem::Execute(BaseTaskModel& task)
{
    Entry* entry = FindEntry(task);
    // A stale or repeated press: only a task that qualifies now is executed.
    if (entry == nullptr || !Qualifies(*entry))
    {
        return false;
    }
    // True means that the execution was started, not that it has finished; the Executed event
    // reports the end.
    _scope.Spawn(ExecuteAsync(*entry));
    return true;
}

Platform::Task<void> TasksSystem::ExecuteAsync(Entry& entry)
{
    BaseTaskModel* model = entry.Model.get();
    ITaskExecutor* executor = entry.Executor.get();
    _lastCompletedTask = model;
    TaskItemList items = co_await executor->Execute();
    _executed.Raise(model, items);
    _changed.Raise();
    // A task without rewards has nobody to collect them, so it is finished here. The IsDone check
    // matters for executors that finish the model themselves, as StorageTutorialExecutor does.
    if (entry.Config->Rewards.empty() && model->IsExecuted() && !model->IsDone())
    {
        model->SetDone(0);
        _changed.Raise();
    }
}

Platform::Task<bool> TasksSystem::TakeRewards(BaseTaskModel& task)
{
    Entry* entry = FindEntry(task);
    // Only an executed task whose rewards are still due pays, so a second press pays nothing.
    if (entry == nullptr || !task.IsExecuted() || task.IsRewardsTaken() || task.IsDone())
    {
        co_return false;
    }
    int32_t sum = 0;
    for (const auto& reward : entry->Config->Rewards)
    {
        // Negative counts add nothing: counts of 2, -1 and 3 need 5 free cells. With 4 free the
        // player gets the message and the task stays unchanged, so the call can be repeated once
        // there is room.
        sum += std::max(reward.Count, 0);
    }
    if (_services.Grid->FreeCellsCount() < sum)
    {
        _services.GameMessages->SendNoSpaceOnGridGameMessage();
        co_return false;
    }
    if (entry->Config->Kind() == Config::TaskConfigKind::AcheivementTaskConfig && _services.PlayerInfo != nullptr)
    {
        // Only a level-up that is due is accepted: the task never hands out a free level.
        auto& player = *_services.PlayerInfo;
        if (PlayerInfo::DueLevel(player.TmpXp()) > player.PlayerLevel())
        {
            player.AcceptLevelup();
        }
    }
    // This method places no items itself; it only announces the payout. Listeners run after a due
    // level-up was accepted and before the model is marked as paid.
    _rewardsTaken.Raise(&task);
    task.SetRewardsTaken();
    _changed.Raise();
    task.SetDone(0);
    _changed.Raise();
    co_return true;
}

BaseTaskModel* TasksSystem::GetReadyTask()
{
    for (auto& entry : _executors)
    {
        if (Qualifies(entry))
        {
            return entry.Model.get();
        }
    }
    return nullptr;
}

bool TasksSystem::HasReadyTask() const
{
    return const_cast<TasksSystem*>(this)->GetReadyTask() != nullptr;
}

bool TasksSystem::LastCompletedTaskDontSelect() const
{
    return _lastCompletedTask != nullptr && _lastCompletedTask->HasConfig() &&
           _lastCompletedTask->TaskConfig().Tutorial.DontSelect;
}

// Newest first, dialogs included. A task without an open time counts as the oldest, and ties keep
// graph order: times 10, none and 30 come out as 30, 10, none. Executed tasks stay listed until
// their rewards are taken.
std::vector<BaseTaskModel*> TasksSystem::GetTasks() const
{
    std::vector<BaseTaskModel*> open;
    for (const auto& entry : _executors)
    {
        if (entry.Model->IsOpen() && !entry.Model->IsDone())
        {
            open.push_back(entry.Model.get());
        }
    }
    std::stable_sort(open.begin(), open.end(), [](const BaseTaskModel* a, const BaseTaskModel* b) {
        const int64_t ta = a->OpenTime.value_or(INT64_MIN);
        const int64_t tb = b->OpenTime.value_or(INT64_MIN);
        return ta > tb;
    });
    return open;
}

DialogModel* TasksSystem::GetActiveDialog() const
{
    for (const auto& entry : _executors)
    {
        if (entry.Config->Kind() == Config::TaskConfigKind::DialogConfig && entry.Model->IsOpen() &&
            !entry.Model->IsDone())
        {
            // The cast relies on the model factory making a DialogModel for each dialog record.
            return static_cast<DialogModel*>(entry.Model.get());
        }
    }
    return nullptr;
}

std::vector<BaseTaskModel*> TasksSystem::AllModels() const
{
    std::vector<BaseTaskModel*> all;
    for (const auto& entry : _executors)
    {
        all.push_back(entry.Model.get());
    }
    return all;
}

BaseTaskModel* TasksSystem::FindModel(std::string_view name) const
{
    for (const auto& entry : _executors)
    {
        if (entry.Model->Name() == name)
        {
            return entry.Model.get();
        }
    }
    return nullptr;
}

void TasksSystem::Model_Opened(BaseTaskModel* model)
{
    if (_tutorial != nullptr)
    {
        const auto& record = model->TaskConfig();
        // Every element must be found on the board; a step without elements counts as present. The
        // storage tutorial is exempt below, because its item may already be in the storehouse.
        bool present = true;
        for (const auto& element : record.Tutorial.TutorialElements)
        {
            if (RequiredResourcesChecker::GetAllMatchingItems(*_services.Grid, element.ItemId, element.Level, true).empty())
            {
                present = false;
                break;
            }
        }
        if (record.IsTutorial && (present || record.Kind() == Config::TaskConfigKind::StorageTutorialTaskConfig))
        {
            _tutorial->SetActiveTutorialTask(model);
        }
        else
        {
            // Opening an ordinary task therefore also ends the tutorial step that was active.
            _tutorial->SetActiveTutorialTask(nullptr);
        }
    }
    _opened.Raise(model);
    _changed.Raise();
}

void TasksSystem::Model_Done(BaseTaskModel* model)
{
    _lastCompletedTask = model;
    if (_tutorial != nullptr)
    {
        _tutorial->SetActiveTutorialTask(nullptr);
    }
    // Runs before Done is raised, so tasks that became executable are handled before listeners
    // hear of this one.
    UpdateTasks();
    _done.Raise(model);
}

} // namespace Hearthly::Merge
