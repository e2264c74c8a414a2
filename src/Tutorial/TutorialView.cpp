/*
 * Stages the current tutorial step for the player: a pointing hand, cell markers, arrows over
 * controls, a block on the rest of the interface and a camera move. A change of step is posted to
 * the run loop, where Restage drops the previous staging and starts StepChanged, which picks the
 * staging from the task's config. Board changes go another way, through Grid_StateChanged to
 * StageBoard, and refresh the hand and markers of a step already staged. The coroutines poll
 * through WaitUntil and check IsStepStill after waiting, because the task can end or be replaced
 * while they are paused. Update keeps the arrows and the block in line with that state, and Draw
 * and DescribeForDump read it without changing it.
 */
#include "Tutorial/TutorialView.h"

#include "CameraController/ICameraController.h"
#include "Config/CookTutorialTaskConfig.h"
#include "Config/DoItWithTaskConfig.h"
#include "Config/RequiredResourcesTaskConfig.h"
#include "Config/StorageTutorialTaskConfig.h"
#include "Config/TutorialConfig.h"
#include "GameModel/Cell.h"
#include "GameModel/CellHelper.h"
#include "GameModel/Grid.h"
#include "GameModel/ICellItem.h"
#include "GameModel/ICollectableResource.h"
#include "GameModel/ISelectable.h"
#include "Platform/ICamera.h"
#include "Platform/ILog.h"
#include "Platform/IRenderer.h"
#include "Platform/Scheduler.h"
#include "SelectionManager/ISelectionManager.h"
#include "TaskModel/BaseTaskModel.h"
#include "Tutorial/ITutorialInterface.h"
#include "Tutorial/Tutorial.h"
#include "TutorialSelection/TutorialSelectionPool.h"

#include <algorithm>
#include <cstdlib>

namespace Hearthly::Merge
{

namespace
{
Platform::Vector3 WorldOf(const Cell& cell) { return CellHelper::WorldPosition(cell); }
} // namespace

TutorialView::TutorialView(Services services) : _s(services), _arrows(&services.Log), _camera(&services.Log), _scripts(&services.Log) {}

TutorialView::~TutorialView()
{
    // Set before anything is torn down, so that IsStepStill answers false to whatever still asks
    // during the teardown.
    _isDestroyed = true;
    // The posted restaging and dropping of the task's subscriptions must not outlive the view.
    if (_restageTimer != 0)
    {
        _s.Loop.Cancel(_restageTimer);
    }
    if (_dropTimer != 0)
    {
        _s.Loop.Cancel(_dropTimer);
    }
    // Subscriptions go before the coroutines and markers, so no event can start new staging while
    // the old is being dropped.
    _subscriptions.Clear();
    _taskSubscriptions.Clear();
    _preparation = {};
    _stepRun = {};
    _arrows.Clear();
    _camera.Clear();
    _scripts.Clear();
    // Markers are borrowed from the pool and the block is held by the interface, so both have to
    // be given back here or they would stay after the view is gone.
    RemoveMarkers();
    Unblock();
}

// A second call does nothing, which keeps the handlers from being subscribed twice.
void TutorialView::Show()
{
    if (_isShown)
    {
        return;
    }
    _isShown = true;
    _subscriptions += _s.TutorialState.Changed().Subscribe([this] { Tutorial_Changed(); });
    _subscriptions += _s.Board.StateChanged().Subscribe([this] { Grid_StateChanged(); });
    // Selections are recorded here and not acted on. SingleTapScript polls the flag, which it
    // clears before each wait, so a selection made earlier does not count.
    _subscriptions += _s.Selection.ItemSelected().Subscribe([this](std::shared_ptr<ISelectable> selected) {
        _lastSelected = std::move(selected);
        _selectedSinceWait = true;
    });
    // Called directly because a step that was already active before the subscription raises no
    // event for it.
    Tutorial_Changed();
}

// Several changes within one delay lead to a single restaging: the first sets _restagePending, the
// others return, and Restage reads whichever task is current when the timer fires.
void TutorialView::Tutorial_Changed()
{
    // The tutorial raises Changed on every board change too; only a new step is staged anew.
    if (_s.TutorialState.CurrentTutorialTaskModel() == _stagedModel || _restagePending)
    {
        return;
    }
    // Staged from the run loop, never inside the change that raised it (a script finishing its
    // own task must not destroy itself).
    _restagePending = true;
    _restageTimer = _s.Loop.PostDelayed(PollMs, [this] {
        // The timer has run, so its id is zeroed to keep the destructor from cancelling it.
        _restageTimer = 0;
        _restagePending = false;
        if (!_isDestroyed)
        {
            Restage();
        }
    });
}

void TutorialView::Restage()
{
    // Recorded before the staging starts, since Grid_StateChanged and RefreshBlock compare with it
    // or read it to find out which step is on show.
    _stagedModel = _s.TutorialState.CurrentTutorialTaskModel();
    ++_stagings;
    // The previous staging and its waits go first.
    _preparation = {};
    _stepRun = {};
    _arrows.Clear();
    _taskSubscriptions.Clear();
    _stepRun = StepChanged(_stagedModel);
    RefreshBlock();
}

// Blocks the interface while a step that asks for it has its hand on show, and lifts the block
// otherwise. Called on each Update, so it must cost nothing when the state is unchanged.
void TutorialView::RefreshBlock()
{
    BaseTaskModel* model = _stagedModel;
    // The order matters: IsStepStill rejects a null model before Skip and the config are read
    // through it.
    const bool wanted = _s.Interface != nullptr && IsStepStill(model) && !model->Skip && model->HasConfig() &&
                        model->TaskConfig().Tutorial.BlockUi && _hand.IsVisible();
    if (!wanted)
    {
        Unblock();
        return;
    }
    // The tasks panel stays usable, and so does each control an arrow points at; otherwise the
    // player could not press what the tutorial asks for.
    std::vector<std::string> allowed{_s.Interface->TasksPanelName()};
    for (const std::string* arrow : {&_taskArrow, &_interfaceArrow})
    {
        if (!arrow->empty())
        {
            allowed.push_back(*arrow);
        }
    }
    if (_tasksButtonArrow)
    {
        allowed.push_back(_s.Interface->TasksButtonName());
    }
    // The interface is told again when the list differs. If the execute arrow appears during a
    // block, the list grows from the panel alone to the panel and that button, and BlockUi is
    // called once more. The names are added in a fixed order, so comparing the vectors is enough.
    if (_isUiBlocked && allowed == _allowedWhileBlocked)
    {
        return;
    }
    _isUiBlocked = true;
    _allowedWhileBlocked = allowed;
    _s.Interface->BlockUi(true, allowed);
}

void TutorialView::Unblock()
{
    // Does nothing unless a block is in force, so callers need not check first.
    if (!_isUiBlocked)
    {
        return;
    }
    _isUiBlocked = false;
    _allowedWhileBlocked.clear();
    if (_s.Interface != nullptr)
    {
        _s.Interface->BlockUi(false, {});
    }
}

bool TutorialView::IsStepStill(const BaseTaskModel* model) const
{
    // The address is compared with the current task before IsDone is read, so a pointer to a task
    // that has since been replaced is not dereferenced. A task that is executed but not yet done
    // still counts as the current step.
    return !_isDestroyed && model != nullptr && _s.TutorialState.CurrentTutorialTaskModel() == model && !model->IsDone();
}

// Gives true once the predicate holds and false once the step is over. The step is checked first,
// so a predicate that comes true as the step ends still gives false. The first test happens at
// once, without a delay. The predicate is taken by value so that it lives in the coroutine's frame
// across the pauses.
Platform::Task<bool> TutorialView::WaitUntil(BaseTaskModel* model, std::function<bool()> predicate)
{
    while (true)
    {
        if (!IsStepStill(model))
        {
            co_return false;
        }
        if (predicate())
        {
            co_return true;
        }
        // A wait is a timer on the run loop: nothing spins while the board stays as it is.
        co_await _s.Loop.Delay(PollMs);
    }
}

// Clears what the last step left on show, then chooses a route: cooking and storage tasks get
// scripts of their own, the rest follow the Tutorial section of their config. After each wait the
// step is checked again before anything more is shown.
Platform::Task<void> TutorialView::StepChanged(BaseTaskModel* model)
{
    _hand.Hide();
    RemoveMarkers();
    _taskArrow.clear();
    _tasksButtonArrow = false;
    // A task already executed gets no hand or arrows, even if its reward is still to be taken.
    if (model == nullptr || !model->HasConfig() || model->IsExecuted() || model->IsDone())
    {
        co_return;
    }
    const Config::TaskConfig& record = model->TaskConfig();
    if (dynamic_cast<const Config::CookTutorialTaskConfig*>(&record) != nullptr)
    {
        if (_s.Interface != nullptr)
        {
            _s.Interface->ShowTaskInfo(*model);
            _s.Interface->HideRightPanel();
        }
        _scripts.Spawn(CookingScript(model));
        co_return;
    }
    if (dynamic_cast<const Config::StorageTutorialTaskConfig*>(&record) != nullptr)
    {
        _scripts.Spawn(StorageScript(model));
        co_return;
    }
    // Tested after the cooking and storage branches, so Skip does not keep those two scripts from
    // starting.
    if (model->Skip)
    {
        co_return;
    }
    const Config::TutorialSection& section = record.Tutorial;
    _tasksButtonArrow = section.ShowTasksButtonArrow;
    if (_s.Interface != nullptr)
    {
        switch (section.TaskInfoType)
        {
        case Config::TutorialTaskInfoTypes::ShowTask: _s.Interface->ShowTaskInfo(*model); break;
        case Config::TutorialTaskInfoTypes::ShowInfo:
            if (const auto* required = dynamic_cast<const Config::RequiredResourcesTaskConfig*>(&record);
                required != nullptr && !required->RequiredResources.empty())
            {
                _s.Interface->ShowMergeChain(required->RequiredResources.front().ItemId,
                                             required->RequiredResources.front().Level);
                // The merge chain has the screen for a second before the hand appears. The step
                // may end in that second, hence the check that follows.
                co_await _s.Loop.Delay(1000);
                if (!IsStepStill(model))
                {
                    co_return;
                }
            }
            else if (const auto* produce = dynamic_cast<const Config::DoItWithTaskConfig*>(&record); produce != nullptr)
            {
                _s.Interface->ShowMergeChain(produce->RequiredResourceId, produce->RequiredResourceLevel);
            }
            break;
        case Config::TutorialTaskInfoTypes::None: _s.Interface->HideMergeChain(); break;
        }
    }
    // A step without an action ends here, before SubscribeToTask, so it gets no execute or reward
    // arrow from the task's events.
    if (section.TutorialAction == Config::TutorialActions::None)
    {
        _hand.Hide();
        co_return;
    }
    if (section.TutorialElements.empty())
    {
        co_return;
    }
    SubscribeToTask(*model);
    // Copied, because ShowMerge uses it across its waits. Double taps and merges use the first
    // element alone, while SingleTapScript reads the whole list.
    const Config::ItemElement element = section.TutorialElements.front();
    switch (section.TutorialAction)
    {
    case Config::TutorialActions::DoubleTap:
        // If the item is not on the board yet, no hand is shown now; StageBoard looks for it again
        // at the next board change.
        if (auto item = _s.Board.GetFirstCellItem(element.ItemId, element.Level); item != nullptr)
        {
            ShowHandOnItem(item, TutorialHand::Gesture::DoubleTap);
            MarkItem(item);
        }
        break;
    case Config::TutorialActions::Merge: co_await ShowMerge(model, element, false); break;
    // Returns straight away because the script moves the camera itself on each of its passes.
    case Config::TutorialActions::SingleTap: co_await SingleTapScript(model); co_return;
    case Config::TutorialActions::None: break;
    }
    // ShowMerge may have waited until the step was over, and then the camera must stay where it
    // is.
    if (IsStepStill(model))
    {
        MoveCameraToHand();
    }
}

// Follows the task through its stages: ready swaps the hand for the execute arrow, executed swaps
// that for the reward arrow, and done clears the lot. Subscriptions to an earlier task are dropped
// first.
void TutorialView::SubscribeToTask(BaseTaskModel& model)
{
    _taskSubscriptions.Clear();
    BaseTaskModel* task = &model;
    _taskSubscriptions += model.BecameReadyToExecute.Subscribe([this, task](BaseTaskModel*) {
        _hand.Hide();
        RemoveMarkers();
        if (task->TaskConfig().Tutorial.ShowExecuteArrow)
        {
            _arrows.Spawn(ShowArrowAfter(task, 1000, true));
        }
    });
    _taskSubscriptions += model.Executed.Subscribe([this, task](BaseTaskModel*) {
        _hand.Hide();
        _taskArrow.clear();
        // Cancels an execute arrow that is still waiting. If the task is executed 400 ms after
        // becoming ready, the arrow due at 1000 ms would otherwise appear over a button already
        // used.
        _arrows.Clear();
        if (task->TaskConfig().Tutorial.ShowTakeRewardsArrow)
        {
            _arrows.Spawn(ShowArrowAfter(task, 3000, false));
        }
    });
    _taskSubscriptions += model.Done.Subscribe([this](BaseTaskModel*) {
        _hand.Hide();
        _taskArrow.clear();
        _tasksButtonArrow = false;
        RemoveMarkers();
        Unblock();
        // Dropping the subscriptions from inside one of them: the event runs on a snapshot.
        _dropTimer = _s.Loop.Post([this] {
            _dropTimer = 0;
            _taskSubscriptions.Clear();
        });
    });
}

Platform::Task<void> TutorialView::ShowArrowAfter(BaseTaskModel* model, int64_t delayMs, bool execute)
{
    co_await _s.Loop.Delay(delayMs);
    // The delay leaves time for the task to be replaced, so the arrow is set only if the same task
    // is still current.
    if (_isDestroyed || _s.TutorialState.CurrentTutorialTaskModel() != model || _s.Interface == nullptr)
    {
        co_return;
    }
    _taskArrow = execute ? _s.Interface->ExecuteButtonName() : _s.Interface->TakeRewardsButtonName();
}

void TutorialView::Update()
{
    // The task arrow lasts while some window is open; the first frame without one clears it. The
    // tasks button arrow and _interfaceArrow are not touched by this.
    if (!_taskArrow.empty() && _s.Interface != nullptr && !_s.Interface->IsAnyWindowOpen())
    {
        _taskArrow.clear();
    }
    // The hand comes and goes inside waits and board changes: the block follows it every frame.
    RefreshBlock();
}

void TutorialView::TasksArrowClicked()
{
    // With the flag cleared, the next RefreshBlock also takes the tasks button off the list of
    // allowed controls.
    _tasksButtonArrow = false;
    if (_s.Interface != nullptr)
    {
        _s.Interface->ShowTasksWindow();
    }
}

std::vector<std::shared_ptr<ICellItem>> TutorialView::BoardItems(ItemId itemId, int32_t level) const
{
    return _s.Board.GetAllCellItems(itemId, level, false);
}

// Returns the first two items, in list order, whose cells share a side on the same layer, or an
// empty list if there are none. Items without a cell are passed over. The order of the result
// matters: ShowMerge uses the second item as the drag target.
std::vector<std::shared_ptr<ICellItem>> TutorialView::GetNeighbourCells(const Grid& board,
                                                                         const std::vector<std::shared_ptr<ICellItem>>& items)
{
    for (size_t i = 0; i < items.size(); ++i)
    {
        const Cell* a = board.GetCell(*items[i]);
        if (a == nullptr)
        {
            continue;
        }
        for (size_t j = i + 1; j < items.size(); ++j)
        {
            const Cell* b = board.GetCell(*items[j]);
            if (b == nullptr)
            {
                continue;
            }
            const auto pa = a->Position();
            const auto pb = b->Position();
            const int dx = std::abs(pa.x - pb.x);
            const int dy = std::abs(pa.y - pb.y);
            // Cells (2,3) and (3,3) give 1 + 0 = 1 and count as neighbours; (2,3) and (3,4) give 1
            // + 1 = 2, a diagonal, and do not.
            if (pa.z == pb.z && dx + dy == 1)
            {
                return {items[i], items[j]};
            }
        }
    }
    return {};
}

bool TutorialView::HasPair(ItemId itemId, int32_t level) const
{
    return !GetNeighbourCells(_s.Board, BoardItems(itemId, level)).empty();
}

// Shows a third item being dragged onto a pair that already lies side by side. Without such a pair
// it first lets MergePreparation show how to make one, and waits for it.
Platform::Task<void> TutorialView::ShowMerge(BaseTaskModel* model, Config::ItemElement element, bool fromBoardChange)
{
    // Built outside the co_await expressions: g++ 12 destroys such temporaries twice.
    std::function<bool()> until;
    // StageBoard keeps this coroutine in _preparation, the very member assigned below. It calls
    // here only after HasPair was true, so this branch is not taken then and the coroutine does
    // not replace itself.
    if (!HasPair(element.ItemId, element.Level))
    {
        _preparation = MergePreparation(model, element);
        until = [this, element] { return HasPair(element.ItemId, element.Level); };
        // Waits for the pair and not for _preparation, because a board change can put another
        // preparation in its place meanwhile.
        co_await WaitUntil(model, until);
        if (!IsStepStill(model))
        {
            co_return;
        }
    }
    // Read after the wait, since the board has changed by then.
    auto items = BoardItems(element.ItemId, element.Level);
    const auto pair = GetNeighbourCells(_s.Board, items);
    if (pair.empty())
    {
        co_return;
    }
    std::vector<std::shared_ptr<ICellItem>> others;
    for (const auto& item : items)
    {
        if (item != pair[0] && item != pair[1])
        {
            others.push_back(item);
        }
    }
    if (others.empty())
    {
        // A pair with no third item leaves nothing to drag. It is logged when the step is first
        // staged and passed over quietly after a board change.
        if (!fromBoardChange)
        {
            _s.Log.Error("no items of type " + std::string(ItemIdToName(element.ItemId)) + " and level " +
                         std::to_string(element.Level) + " found on grid");
        }
        co_return;
    }
    // Not null: GetNeighbourCells returns only items it found a cell for, and the coroutine has
    // not paused since.
    const Cell* target = _s.Board.GetCell(*pair[1]);
    const auto tp = target->Position();
    std::shared_ptr<ICellItem> nearest;
    int best = 0;
    for (const auto& item : others)
    {
        const Cell* cell = _s.Board.GetCell(*item);
        if (cell == nullptr)
        {
            continue;
        }
        const auto p = cell->Position();
        // Squared distance is enough for comparing. With the target at (2,2), an item at (5,2)
        // scores 9 and one at (3,4) scores 1 + 4 = 5, so the second is taken. On a tie the earlier
        // item stays. The layer is not counted.
        const int d = (p.x - tp.x) * (p.x - tp.x) + (p.y - tp.y) * (p.y - tp.y);
        if (nearest == nullptr || d < best)
        {
            nearest = item;
            best = d;
        }
    }
    if (nearest == nullptr)
    {
        co_return;
    }
    const Cell* from = _s.Board.GetCell(*nearest);
    // Markers left by the preparation go before the new source and target are marked.
    RemoveMarkers();
    _hand.Move(from->Position(), WorldOf(*from), tp, WorldOf(*target), _s.Config.HandMovingSpeed(), _s.Loop.NowMs());
    MarkItem(nearest);
    MarkItem(pair[1]);
}

// Shows the first item being dragged to a cell beside another item of its kind, so that the two
// form a pair. With fewer than two items, or no suitable cell, it places no hand and just waits
// for the pair or the end of the step.
Platform::Task<void> TutorialView::MergePreparation(BaseTaskModel* model, Config::ItemElement element)
{
    // Built outside the co_await expressions: g++ 12 destroys such temporaries twice.
    std::function<bool()> until;
    auto items = BoardItems(element.ItemId, element.Level);
    if (items.size() >= 2)
    {
        const Cell* first = _s.Board.GetCell(*items[0]);
        for (size_t i = 1; i < items.size() && first != nullptr; ++i)
        {
            const Cell* cell = _s.Board.GetCell(*items[i]);
            const Cell* neighbour = cell != nullptr ? _s.Board.GetNeighbour(*cell) : nullptr;
            // A neighbour equal to the first item's own cell would make the hand drag the item
            // onto itself, so the next item is tried.
            if (neighbour == nullptr || neighbour == first)
            {
                continue;
            }
            RemoveMarkers();
            _hand.Move(first->Position(), WorldOf(*first), neighbour->Position(), WorldOf(*neighbour),
                       _s.Config.HandMovingSpeed(), _s.Loop.NowMs());
            MarkItem(items[0]);
            MarkCell(neighbour->Position());
            MoveCameraToHand();
            break;
        }
    }
    until = [this, element] { return HasPair(element.ItemId, element.Level); };
    co_await WaitUntil(model, until);
}

Platform::Task<void> TutorialView::SingleTapScript(BaseTaskModel* model)
{
    // Built outside the co_await expressions: g++ 12 destroys such temporaries twice.
    std::function<bool()> until;
    RemoveMarkers();
    // A copy, so that the loop does not depend on the config across its waits.
    const auto elements = model->TaskConfig().Tutorial.TutorialElements;
    // Each pass shows what to tap and waits for one selection. The passes go on until the task can
    // be executed, has been executed or is no longer the current step.
    do
    {
        RemoveMarkers();
        for (const auto& element : elements)
        {
            if (auto item = _s.Board.GetFirstCellItem(element.ItemId, element.Level); item != nullptr)
            {
                // There is one hand, so the last element found on the board keeps it, while each
                // found item gets a marker. With three elements of which the first and third are
                // present, two cells are marked and the hand stands on the third.
                ShowHandOnItem(item, TutorialHand::Gesture::SingleTap);
                MarkItem(item);
            }
        }
        MoveCameraToHand();
        // Cleared just before the wait, so that the selection which ended the previous pass does
        // not end this one too.
        _selectedSinceWait = false;
        until = [this] { return _selectedSinceWait && _lastSelected != nullptr; };
        // A wait of its own, not inside the condition: destroying a coroutine paused in an
        // if-condition's co_await crashes with this compiler.
        const bool waited = co_await WaitUntil(model, until);
        if (!waited)
        {
            co_return;
        }
        _hand.Hide();
        if (_s.Interface != nullptr)
        {
            _taskArrow = _s.Interface->ExecuteButtonName();
        }
        auto selected = std::dynamic_pointer_cast<ICellItem>(_lastSelected);
        if (selected != nullptr && selected->HasAttribute<ICollectableResource>())
        {
            // A collectable resource counts as taken once it has no cell. The captured pointer
            // keeps the item alive after it leaves the board, so that it can still be looked up.
            until = [this, selected] { return _s.Board.GetCell(*selected) == nullptr; };
            const bool waited = co_await WaitUntil(model, until);
            if (!waited)
            {
                co_return;
            }
        }
        _taskArrow.clear();
    } while (IsStepStill(model) && !model->IsExecuted() && !model->CanBeExecuted());
    _hand.Hide();
    _taskArrow.clear();
    RemoveMarkers();
}

void TutorialView::Grid_StateChanged()
{
    BaseTaskModel* model = _s.TutorialState.CurrentTutorialTaskModel();
    // When the current task is not the staged one, a restaging is due and will read the new board
    // itself, so staging here would be wasted or would act on the wrong step.
    if (_isDestroyed || model == nullptr || model != _stagedModel || _restagePending || !model->HasConfig())
    {
        return;
    }
    const Config::TaskConfig& record = model->TaskConfig();
    if (dynamic_cast<const Config::StorageTutorialTaskConfig*>(&record) != nullptr ||
        dynamic_cast<const Config::CookTutorialTaskConfig*>(&record) != nullptr)
    {
        return;
    }
    // A step that waits for its execute or reward button keeps its hand away from the board.
    if (model->Skip || model->IsExecuted() || model->IsDone() || model->CanBeExecuted())
    {
        return;
    }
    StageBoard(record.Tutorial, model, true);
}

// Refreshes a running step after a board change, when its items may have moved, merged or
// appeared. It mirrors the switch in StepChanged, so a change to how an action is shown usually
// belongs in both.
void TutorialView::StageBoard(const Config::TutorialSection& section, BaseTaskModel* model, bool fromBoardChange)
{
    if (section.TutorialElements.empty() || section.TutorialAction == Config::TutorialActions::None)
    {
        return;
    }
    const Config::ItemElement element = section.TutorialElements.front();
    switch (section.TutorialAction)
    {
    case Config::TutorialActions::DoubleTap:
        RemoveMarkers();
        if (auto item = _s.Board.GetFirstCellItem(element.ItemId, element.Level); item != nullptr)
        {
            ShowHandOnItem(item, TutorialHand::Gesture::DoubleTap);
            MarkItem(item);
        }
        break;
    case Config::TutorialActions::SingleTap:
        // Only the hand and markers are renewed here; the wait for the player's selection goes on
        // in SingleTapScript.
        RemoveMarkers();
        for (const auto& each : section.TutorialElements)
        {
            if (auto item = _s.Board.GetFirstCellItem(each.ItemId, each.Level); item != nullptr)
            {
                ShowHandOnItem(item, TutorialHand::Gesture::SingleTap);
                MarkItem(item);
            }
        }
        break;
    case Config::TutorialActions::Merge:
        if (!HasPair(element.ItemId, element.Level))
        {
            // A new wait for the pair cancels the one before.
            _preparation = MergePreparation(model, element);
        }
        else if (BoardItems(element.ItemId, element.Level).size() > 2)
        {
            _preparation = ShowMerge(model, element, fromBoardChange);
        }
        break;
    case Config::TutorialActions::None: break;
    }
}

void TutorialView::ShowHandOnItem(const std::shared_ptr<ICellItem>& item, TutorialHand::Gesture gesture)
{
    if (const Cell* cell = _s.Board.GetCell(*item); cell != nullptr)
    {
        _hand.ShowAt(cell->Position(), WorldOf(*cell), gesture, _s.Loop.NowMs());
    }
}

void TutorialView::MarkItem(const std::shared_ptr<ICellItem>& item)
{
    if (const Cell* cell = _s.Board.GetCell(*item); cell != nullptr)
    {
        MarkCell(cell->Position());
    }
}

void TutorialView::MarkCell(const Platform::CellPosition& position)
{
    const Cell* cell = _s.Board.GetCell(position);
    if (cell == nullptr)
    {
        return;
    }
    // Borrowed until RemoveMarkers returns it. _spawnedSelections and _markerCells grow and are
    // cleared together, so the cells in the dump match the markers on the board. Marking a cell
    // twice borrows two markers.
    TutorialSelection* marker = _s.Markers.Get();
    marker->Position = WorldOf(*cell);
    _spawnedSelections.push_back(marker);
    _markerCells.push_back(position);
}

void TutorialView::RemoveMarkers()
{
    for (TutorialSelection* marker : _spawnedSelections)
    {
        _s.Markers.Return(marker);
    }
    _spawnedSelections.clear();
    _markerCells.clear();
}

void TutorialView::MoveCameraToHand()
{
    if (_s.Camera == nullptr || !_hand.IsVisible())
    {
        return;
    }
    // The move in progress is dropped first, so that two of them do not pull the camera at once.
    // The focus is the hand's end point, not where it is along its way.
    _camera.Clear();
    _camera.Spawn(_s.Camera->FocusOn(_hand.To(), 0));
}

// Writes the tutorial's visible state as JSON. An arrow that is not set is written as null, the
// hand's details appear only while it is visible, and screen positions of cells are left out when
// toScreen is empty.
nlohmann::ordered_json TutorialView::DescribeForDump(const std::function<Platform::Vector2(Platform::Vector3)>& toScreen) const
{
    const auto point = [&](Platform::CellPosition cell, Platform::Vector3 world) {
        nlohmann::ordered_json p;
        p["cell"] = {cell.x, cell.y};
        if (toScreen)
        {
            const auto screen = toScreen(world);
            p["screen"] = {static_cast<int>(screen.x), static_cast<int>(screen.y)};
        }
        return p;
    };
    nlohmann::ordered_json dump;
    nlohmann::ordered_json hand;
    hand["visible"] = _hand.IsVisible();
    if (_hand.IsVisible())
    {
        hand["action"] = std::string(TutorialHand::GestureName(_hand.CurrentGesture()));
        hand["from"] = point(_hand.FromCell(), _hand.From());
        hand["to"] = point(_hand.ToCell(), _hand.To());
        hand["moving"] = _hand.IsMoving();
        // This gesture ends on a button and not on a cell, so the button's name and its centre are
        // added. A rectangle with X 100 and W 50 gives 125.
        if (_hand.CurrentGesture() == TutorialHand::Gesture::ToStorage && _s.Interface != nullptr)
        {
            hand["onto"] = _s.Interface->StorageButtonName();
            if (auto rect = _s.Interface->ControlRect(_s.Interface->StorageButtonName()))
            {
                hand["onto_screen"] = {static_cast<int>(rect->X + rect->W / 2), static_cast<int>(rect->Y + rect->H / 2)};
            }
        }
    }
    dump["hand"] = std::move(hand);
    dump["arrow"] = _taskArrow.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(_taskArrow);
    dump["tasks_arrow"] = _tasksButtonArrow;
    dump["ui_arrow"] = _interfaceArrow.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(_interfaceArrow);
    // Where a tap on the pointed control lands, for scripts that follow the arrow.
    dump["ui_arrow_screen"] = nullptr;
    if (!_interfaceArrow.empty() && _s.Interface != nullptr)
    {
        if (auto rect = _s.Interface->ControlRect(_interfaceArrow))
        {
            dump["ui_arrow_screen"] = {static_cast<int>(rect->X + rect->W / 2), static_cast<int>(rect->Y + rect->H / 2)};
        }
    }
    nlohmann::ordered_json markers = nlohmann::ordered_json::array();
    for (const auto& cell : _markerCells)
    {
        markers.push_back({cell.x, cell.y});
    }
    dump["markers"] = std::move(markers);
    dump["storage_script"] = _isStorageTutorialInProgress;
    dump["cook_script"] = _isCookTutorialInProgress;
    dump["blocked"] = _isUiBlocked;
    return dump;
}

void TutorialView::Draw(Platform::IRenderer& renderer, const Platform::ICamera& camera, float cellSize) const
{
    DrawHand(renderer, camera, cellSize);
    DrawArrows(renderer, cellSize);
}

float TutorialView::FingerSize(float cellSize)
{
    // Scales with the cell but never drops below 24: a cell of 100 gives 45, while a cell of 40
    // would give 18 and gets 24.
    return std::max(24.0f, cellSize * 0.45f);
}

void TutorialView::DrawHand(Platform::IRenderer& renderer, const Platform::ICamera& camera, float cellSize) const
{
    const float finger = FingerSize(cellSize);
    if (_hand.IsVisible())
    {
        const Platform::Color white{255, 255, 255, 235};
        const Platform::Color ink{60, 40, 30, 255};
        if (_hand.IsMoving())
        {
            // The line covers the whole path and is drawn first, so the hand lies on top of it.
            const auto a = camera.WorldToScreen(_hand.From());
            const auto b = camera.WorldToScreen(_hand.To());
            renderer.DrawLine(a.x, a.y, b.x, b.y, white.WithAlpha(0.6f), 4);
        }
        const auto at = camera.WorldToScreen(_hand.PositionAt(_s.Loop.NowMs()));
        // The fingertip rests on the cell's centre; the palm hangs below and to the right.
        renderer.FillRect({at.x - finger * 0.15f, at.y, finger * 0.3f, finger * 0.7f}, white, finger * 0.15f);
        renderer.DrawRect({at.x - finger * 0.15f, at.y, finger * 0.3f, finger * 0.7f}, ink, 2, finger * 0.15f);
        // The palm starts at 0.55 of the finger size and the finger ends at 0.7, so they overlap.
        // Drawn later, the palm hides the finger's lower end. At size 45 the overlap is 6.75.
        renderer.FillRect({at.x - finger * 0.2f, at.y + finger * 0.55f, finger * 0.75f, finger * 0.65f}, white, finger * 0.2f);
        renderer.DrawRect({at.x - finger * 0.2f, at.y + finger * 0.55f, finger * 0.75f, finger * 0.65f}, ink, 2, finger * 0.2f);
    }
}

void TutorialView::DrawArrows(Platform::IRenderer& renderer, float cellSize) const
{
    const float finger = FingerSize(cellSize);
    const auto arrowOver = [&](const Platform::RectF& rect) {
        // A bright frame round the control and a pointer just above it.
        const Platform::Color gold{255, 200, 40, 255};
        // The frame stands 4 outside the control on each side, which is why the width and height
        // grow by 8.
        renderer.DrawRect({rect.X - 4, rect.Y - 4, rect.W + 8, rect.H + 8}, gold, 4, 10);
        const float cx = rect.X + rect.W / 2;
        // The tip stops 6 above the control. With a finger size of 24 the shaft starts 24 higher,
        // and the two barbs start 8 to each side and 8 up.
        const float tip = rect.Y - 6;
        renderer.DrawLine(cx, tip - finger, cx, tip, gold, 6);
        renderer.DrawLine(cx - finger / 3, tip - finger / 3, cx, tip, gold, 6);
        renderer.DrawLine(cx + finger / 3, tip - finger / 3, cx, tip, gold, 6);
    };
    if (_s.Interface == nullptr)
    {
        return;
    }
    for (const std::string* target : {&_taskArrow, &_interfaceArrow})
    {
        if (!target->empty())
        {
            // A control without a rectangle gets no arrow, but its name stays set, so the arrow is
            // drawn as soon as a rectangle is found.
            if (auto rect = _s.Interface->ControlRect(*target))
            {
                arrowOver(*rect);
            }
        }
    }
    if (_tasksButtonArrow)
    {
        if (auto rect = _s.Interface->ControlRect(_s.Interface->TasksButtonName()))
        {
            arrowOver(*rect);
        }
    }
}

} // namespace Hearthly::Merge
