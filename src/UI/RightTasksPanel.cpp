/*
 * Keeps a horizontal strip of task cards in step with the tasks system, the board, item creation,
 * sales, cell unlocking and the buildings. Events do not touch the cards: they choose an order of
 * tasks and hand it to UpdateTasks, and the next Update rebuilds the cards from it. The order in
 * _tasks is the lasting one that Redraw returns to, while some events draw a passing order without
 * storing it. _pendingRewards marks executed tasks that get a take-rewards card instead of their
 * usual one. After a drawing the panel slides in or out depending on whether there is anything to
 * show, and Update also scrolls a strip that is too wide.
 */
#include "UI/RightTasksPanel.h"

#include "Buildings/BuildingConfig.h"
#include "Buildings/IBuildingsService.h"
#include "CellUnlockingSystem/ICellsUnlockingSystem.h"
#include "Config/DoItWithTaskConfig.h"
#include "Config/RemoveTaskConfig.h"
#include "Config/UpgradeTaskConfig.h"
#include "Core/ItemLevelMatch.h"
#include "GameModel/CellHelper.h"
#include "GameModel/CellItemFactory.h"
#include "GameModel/Grid.h"
#include "GameModel/ICellItem.h"
#include "Platform/Tween/Tweener.h"
#include "SellingItemsSystem/ISellingItemsSystem.h"
#include "TaskModel/BaseTaskModel.h"
#include "TaskModel/RemoveTaskModel.h"
#include "TasksSystem/ITasksSystem.h"
#include "UI/DoItRightPanelElement.h"
#include "UI/DoItWithRightPanelElement.h"
#include "UI/RemoveRightPanelElement.h"
#include "UI/StorageTutorialRightPanelElement.h"
#include "UI/StoreHouseUI.h"
#include "UI/TakeRewardsRightPanelElement.h"
#include "UI/UpgradeRightPanelElement.h"

#include <algorithm>

namespace Hearthly::Merge::Ui
{

namespace
{
using Config::TaskConfigKind;
// Above the button bar and its row of stored counts.
constexpr float Bottom = StoreHouseUI::BarHeight + 40;
// Sideways shift of the hidden panel; Show brings it back to 0.
constexpr float HiddenX = 560;
} // namespace

RightTasksPanel::RightTasksPanel(Services services) : Widget(PanelName), _s(std::move(services))
{
    SetAnchors({0, 1}, {1, 1});
    SetOffsets({8, -Bottom - Height}, {-8, -Bottom});
    _strip = &Add<Widget>("tasks.strip");
    _strip->Stretch();
    _content = &_strip->Add<Widget>("tasks.cards");
    _content->Stretch();
}

// The running tweens write to the Translation of this panel and of its content, so they must end
// before those widgets are gone.
RightTasksPanel::~RightTasksPanel()
{
    _s.Tweens.KillTarget(this);
    _s.Tweens.KillTarget(_content);
}

// Subscribes first and then draws the tasks that already exist. The sources tested for null are
// optional: without one, its events just do not reorder the strip.
void RightTasksPanel::Start()
{
    _subscriptions += _s.TasksSystem.Opened().Subscribe(
        [this](BaseTaskModel* task)
        {
            FollowUnpack(task);
            MoveToFront(task, true);
        });
    _subscriptions += _s.TasksSystem.BecameReadyToExecute().Subscribe(
        [this](BaseTaskModel* task) { MoveToFront(task, true); });
    _subscriptions += _s.TasksSystem.Executed().Subscribe(
        [this](BaseTaskModel* task, const TaskItemList&) { MoveToFront(task, true); });
    // A done task is dropped from both lookups keyed by its pointer. _tasks is not refreshed here
    // and may still hold it, which is harmless to the drawing because DrawCards skips done tasks.
    _subscriptions += _s.TasksSystem.Done().Subscribe(
        [this](BaseTaskModel* task)
        {
            _pendingRewards.erase(task);
            std::erase_if(_unpacks, [task](const auto& entry) { return entry.first == task; });
            UpdateTasks(_s.TasksSystem.GetTasks());
        });
    // Asks for no drawing itself: the take card stays until another event causes one.
    _subscriptions += _s.TasksSystem.RewardsTaken().Subscribe([this](BaseTaskModel* task) { _pendingRewards.erase(task); });
    // The task list was set up anew, so everything keyed by the former tasks is cleared before the
    // new ones are followed.
    _subscriptions += _s.TasksSystem.Initialized().Subscribe(
        [this]
        {
            _pendingRewards.clear();
            _tasks = _s.TasksSystem.GetTasks();
            _unpacks.clear();
            for (BaseTaskModel* task : _tasks)
            {
                FollowUnpack(task);
            }
            Redraw();
        });
    if (_s.SellingItems != nullptr)
    {
        _subscriptions += _s.SellingItems->ItemSold().Subscribe(
            [this](const std::shared_ptr<ICellItem>& item)
            {
                if (item != nullptr)
                {
                    RemovedFirst(item->Id(), CellHelper::GetLevel(*item));
                }
            });
    }
    if (_s.Board != nullptr)
    {
        _subscriptions += _s.Board->CellItemRemovedFromGrid().Subscribe(
            [this](const std::shared_ptr<ICellItem>& item)
            {
                if (item != nullptr)
                {
                    RemovedFirst(item->Id(), CellHelper::GetLevel(*item));
                }
            });
    }
    if (_s.CellsUnlocking != nullptr)
    {
        // An unlocked cell is the removal of its lock.
        _subscriptions += _s.CellsUnlocking->CellUnlocked().Subscribe(
            [this] { RemovedFirst(ItemId::LockedCellMarker, 0); });
    }
    if (_s.CellItems != nullptr)
    {
        // At this moment the item is only announced. The strip reacts when its creation completes,
        // so a one-time watch is kept for each item until then.
        _subscriptions += _s.CellItems->ItemCreated.Subscribe(
            [this](const std::shared_ptr<ICellItem>& item)
            {
                if (item == nullptr)
                {
                    return;
                }
                // The raw pointer serves only as a key to compare with and is not dereferenced, so
                // the watch does not keep the item alive.
                const ICellItem* key = item.get();
                // An item whose creation never completes is not watched for ever.
                if (_creations.size() >= MaxWatchedCreations)
                {
                    // At the limit the oldest watch gives way, as new ones are appended at the
                    // end.
                    _creations.erase(_creations.begin());
                }
                _creations.emplace_back(key, item->CreationCompleted().Subscribe(
                                                 [this, key](const std::shared_ptr<ICellItem>& created)
                                                 {
                                                     if (created != nullptr)
                                                     {
                                                         CreatedFirst(*created);
                                                     }
                                                     // The watch has done its work, even when the created
                                                     // item came as null.
                                                     std::erase_if(_creations, [key](const auto& entry)
                                                                   { return entry.first == key; });
                                                 }));
            });
    }
    if (_s.Buildings != nullptr)
    {
        // An upgrade card shows its house's building state: a start or an end redraws the strip.
        for (BuildingConfig* house : _s.Buildings->Houses())
        {
            _subscriptions += house->Model().BuildingStarted.Subscribe([this](HouseId) { Redraw(); });
            _subscriptions += house->Model().BuildingCompleted.Subscribe([this] { TakeFreshList(); });
        }
    }
    _tasks = _s.TasksSystem.GetTasks();
    for (BaseTaskModel* task : _tasks)
    {
        FollowUnpack(task);
    }
    Redraw();
}

// Redraws only if the system's list differs from the stored one, which spares the cards and the
// scroll position otherwise. Order counts too: after MoveToFront stored [C, A, B], a system list
// of [A, B, C] is a difference.
void RightTasksPanel::TakeFreshList()
{
    auto tasks = _s.TasksSystem.GetTasks();
    if (tasks == _tasks)
    {
        return;
    }
    _tasks = std::move(tasks);
    Redraw();
}

// Watches an unpacking task so that each opening step of its chest brings its card to the front.
// The cast turns null and other kinds of model away, and HasConfig is tested before the config is
// read.
void RightTasksPanel::FollowUnpack(BaseTaskModel* task)
{
    auto* removal = dynamic_cast<RemoveTaskModel*>(task);
    if (removal == nullptr || !removal->HasConfig() || removal->IsDone() ||
        removal->TaskConfig().Kind() != TaskConfigKind::RemoveTaskConfig ||
        static_cast<const Config::RemoveTaskConfig&>(removal->TaskConfig()).RemoveType != Config::RemoveType::Unpack)
    {
        return;
    }
    // The same task can arrive from Start and again from Opened; a second watch would move the
    // card twice per step.
    if (std::any_of(_unpacks.begin(), _unpacks.end(), [task](const auto& entry) { return entry.first == task; }))
    {
        return;
    }
    _unpacks.emplace_back(task, removal->ChestOpenStepCompleted.Subscribe(
                                    [this](BaseTaskModel* opened)
                                    {
                                        // A step may be reported for a task the system no longer
                                        // lists; it then causes no drawing.
                                        const auto listed = _s.TasksSystem.GetTasks();
                                        if (std::find(listed.begin(), listed.end(), opened) != listed.end())
                                        {
                                            MoveToFront(opened, false);
                                        }
                                    }));
}

// Draws the marked tasks ahead of the others, keeping the order within both groups: [A, B, C] with
// only B marked becomes [B, A, C]. The marks must match the tasks index by index. The result is
// not stored in _tasks, so the next Redraw returns to the former order.
void RightTasksPanel::DrawFirst(const std::vector<bool>& first, std::vector<BaseTaskModel*> tasks)
{
    // With nothing marked the strip is left alone, as a drawing would rebuild the cards and scroll
    // back to the start.
    if (std::find(first.begin(), first.end(), true) == first.end())
    {
        return;
    }
    std::vector<BaseTaskModel*> ordered;
    for (size_t i = 0; i < tasks.size(); ++i)
    {
        if (first[i])
        {
            ordered.push_back(tasks[i]);
        }
    }
    for (size_t i = 0; i < tasks.size(); ++i)
    {
        if (!first[i])
        {
            ordered.push_back(tasks[i]);
        }
    }
    UpdateTasks(ordered);
}

// Brings forward the removal tasks that the removed item counts for. Sales, items leaving the grid
// and unlocked cells all end up here.
void RightTasksPanel::RemovedFirst(ItemId id, int32_t level)
{
    const auto tasks = _s.TasksSystem.GetTasks();
    std::vector<bool> first;
    for (const BaseTaskModel* task : tasks)
    {
        bool matches = false;
        if (task->HasConfig() && task->TaskConfig().Kind() == TaskConfigKind::RemoveTaskConfig)
        {
            const auto& required = static_cast<const Config::RemoveTaskConfig&>(task->TaskConfig()).RequiredResources;
            // Just the first required resource is compared, and the empty test guards front().
            matches = !required.empty() && ItemLevelMatch::Matches(id, level, required.front().ItemId, required.front().Level);
        }
        // One mark per task, matching or not, keeps the indices aligned for DrawFirst.
        first.push_back(matches);
    }
    DrawFirst(first, tasks);
}

// Brings forward the tasks that can use the new item: any required resource of an upgrade or do-it
// task, or the source item of a do-it-with task.
void RightTasksPanel::CreatedFirst(const ICellItem& item)
{
    const ItemId id = item.Id();
    const int32_t level = CellHelper::GetLevel(item);
    const auto tasks = _s.TasksSystem.GetTasks();
    std::vector<bool> first;
    for (const BaseTaskModel* task : tasks)
    {
        bool matches = false;
        if (task->HasConfig())
        {
            const Config::TaskConfig& config = task->TaskConfig();
            switch (config.Kind())
            {
            case TaskConfigKind::UpgradeTaskConfig:
            case TaskConfigKind::DoItTaskConfig:
                // The cast relies on the kind tested by the switch: both kinds are read through
                // their shared base with the required resources.
                for (const auto& required : static_cast<const Config::RequiredResourcesTaskConfig&>(config).RequiredResources)
                {
                    matches = matches || ItemLevelMatch::Matches(id, level, required.ItemId, required.Level);
                }
                break;
            case TaskConfigKind::DoItWithTaskConfig:
            {
                const auto& with = static_cast<const Config::DoItWithTaskConfig&>(config);
                matches = ItemLevelMatch::Matches(id, level, with.FromResource, with.FromResourceLevel);
                break;
            }
            default: break;
            }
        }
        first.push_back(matches);
    }
    DrawFirst(first, tasks);
}

// Starts from the system's current order, not from _tasks, so an earlier move is not carried over.
// With keep, the new order becomes the one Redraw returns to; without it, it lasts until the next
// drawing.
void RightTasksPanel::MoveToFront(BaseTaskModel* task, bool keep)
{
    auto tasks = _s.TasksSystem.GetTasks();
    if (auto found = std::find(tasks.begin(), tasks.end(), task); found != tasks.end())
    {
        // Shifts the tasks before the found one by a place and keeps their order: moving C in [A,
        // B, C] gives [C, A, B]. A task that is not listed leaves the order as it is.
        std::rotate(tasks.begin(), found, found + 1);
    }
    if (keep)
    {
        _tasks = tasks;
    }
    UpdateTasks(tasks);
}

void RightTasksPanel::Redraw()
{
    UpdateTasks(_tasks);
}

// Drops the cards at once instead of at the next frame, along with every stored task pointer. The
// pending drawing is cancelled too, or the next Update would build cards from the forgotten tasks.
// The subscriptions made by Start stay, so later events can fill the strip again.
void RightTasksPanel::Forget()
{
    _creations.clear();
    _unpacks.clear();
    _content->ClearChildren();
    _cards.clear();
    _tasks.clear();
    _pendingRewards.clear();
    _toDraw.clear();
    _isDrawPending = false;
    Hide();
}

void RightTasksPanel::RewardsPanelOpened()
{
    _isRewardsIsOpen = true;
    Redraw();
}

// A null task means there is nothing left to take. Otherwise the task is marked only while it is
// executed, not done and its rewards are untaken, and MakeCard then gives it a take button.
void RightTasksPanel::RewardsPanelClosed(BaseTaskModel* untaken)
{
    _isRewardsIsOpen = false;
    if (untaken != nullptr && untaken->IsExecuted() && !untaken->IsRewardsTaken() && !untaken->IsDone())
    {
        _pendingRewards.insert(untaken);
    }
    Redraw();
}

// The card becomes a child of the content here, but the caller places it and adds it to _cards.
// Null means that the task gets no card.
RightPanelCardView* RightTasksPanel::MakeCard(BaseTaskModel& task)
{
    if (!task.HasConfig())
    {
        return nullptr;
    }
    // Comes before the choice by kind, so waiting rewards replace the usual card of any kind of
    // task.
    if (task.IsExecuted() && !task.IsDone() && _pendingRewards.count(&task) != 0)
    {
        auto& card = _content->Add<TakeRewardsRightPanelElement>(_s.TasksSystem, _s.Sprites, _s.Texts, _scope);
        card.Show(task);
        return &card;
    }
    const BaseRightPanelElement::Services card{_s.TasksSystem, _s.FindSelect, _s.Ui,
                                               _s.Progress,    _s.Sprites,    _s.Texts};
    BaseRightPanelElement* element = nullptr;
    switch (task.TaskConfig().Kind())
    {
    case TaskConfigKind::DoItWithTaskConfig:
        element = &_content->Add<DoItWithRightPanelElement>(
            card, TaskPotSpeedup::Services{_s.Cooking, &_s.PlayerInfo, &_s.GameMessages});
        break;
    case TaskConfigKind::DoItTaskConfig: element = &_content->Add<DoItRightPanelElement>(card); break;
    case TaskConfigKind::UpgradeTaskConfig:
        element = &_content->Add<UpgradeRightPanelElement>(card, _s.PlayerInfo, _s.GameMessages, _s.HouseTimers);
        break;
    case TaskConfigKind::RemoveTaskConfig: element = &_content->Add<RemoveRightPanelElement>(card); break;
    case TaskConfigKind::StorageTutorialTaskConfig:
        // One storage-tutorial card at most.
        for (const RightPanelCardView* shown : _cards)
        {
            if (dynamic_cast<const StorageTutorialRightPanelElement*>(shown) != nullptr)
            {
                return nullptr;
            }
        }
        element = &_content->Add<StorageTutorialRightPanelElement>(card);
        break;
    default: return nullptr;
    }
    element->Show(task);
    return element;
}

// Several calls within one frame overwrite each other: only the last list is drawn.
void RightTasksPanel::UpdateTasks(const std::vector<BaseTaskModel*>& tasks)
{
    // Drawn at the next frame: the press that caused the change may come from a card's own button.
    _toDraw = tasks;
    _isDrawPending = true;
    _sinceUpdateMs = 0;
}

// Rebuilds the whole strip. _cards holds plain pointers to children of the content, so both are
// emptied together.
void RightTasksPanel::DrawCards(const std::vector<BaseTaskModel*>& tasks)
{
    _sinceUpdateMs = 0;
    // Cards live for one drawing: their buttons are named by their place.
    _content->ClearChildren();
    _cards.clear();
    for (BaseTaskModel* task : tasks)
    {
        if (task == nullptr || task->IsDone())
        {
            continue;
        }
        if (RightPanelCardView* card = MakeCard(*task); card != nullptr)
        {
            // Index and position count the cards made, not the tasks, so skipped tasks leave no
            // gaps in the strip or in the names.
            card->SetIndex(_cards.size());
            card->Place(Anchor::TopLeft,
                        {(RightPanelCardView::Width + CardGap) * static_cast<float>(_cards.size()), 4},
                        {RightPanelCardView::Width, RightPanelCardView::Height});
            _cards.push_back(card);
        }
    }
    ScrollTo(0);
    // Judged by the tasks and not by the cards: a lone achievement hides the panel even if it was
    // given a take-rewards card.
    const bool onlyAchievement = tasks.size() == 1 && tasks.front() != nullptr && tasks.front()->HasConfig() &&
                                 tasks.front()->TaskConfig().Kind() == TaskConfigKind::AcheivementTaskConfig;
    if (_cards.empty() || onlyAchievement)
    {
        Hide();
    }
    else
    {
        Show();
    }
}

// Gives the tasks in the order of the strip. Two casts are needed because take-rewards cards are
// not reached through the base element type of the others.
std::vector<BaseTaskModel*> RightTasksPanel::CardTasks() const
{
    std::vector<BaseTaskModel*> tasks;
    for (const RightPanelCardView* card : _cards)
    {
        if (const auto* element = dynamic_cast<const BaseRightPanelElement*>(card))
        {
            tasks.push_back(element->Task());
        }
        else if (const auto* rewards = dynamic_cast<const TakeRewardsRightPanelElement*>(card))
        {
            tasks.push_back(rewards->Task());
        }
    }
    return tasks;
}

void RightTasksPanel::Update(float dtMs)
{
    if (_isDrawPending)
    {
        // The flag is cleared and the list moved out before drawing, so a request raised
        // meanwhile, such as by a listener of the opened event, is kept for the next frame.
        _isDrawPending = false;
        const auto tasks = std::move(_toDraw);
        _toDraw.clear();
        DrawCards(tasks);
    }
    // Runs after the drawing, so new cards are refreshed in the same frame they are made.
    for (RightPanelCardView* card : _cards)
    {
        if (auto* element = dynamic_cast<BaseRightPanelElement*>(card))
        {
            element->Refresh();
        }
    }
    _sinceUpdateMs += dtMs;
    // Scrolls by itself after a quiet spell, as each new request or drawing resets the time. The
    // test for more than one card also keeps the division by size - 1 below valid.
    if (_cards.size() > 1 && MaxScroll() > 0 && _sinceUpdateMs >= SecondsToAutoScroll * 1000)
    {
        _sinceUpdateMs = 0;
        const float position = ScrollPosition();
        if (position >= 0.9f)
        {
            _scrollDirectionMultiplier = -1;
        }
        else if (position <= 0.1f)
        {
            _scrollDirectionMultiplier = 1;
        }
        // One step is a card's share of the way: with 5 cards the positions are 0, 0.25, 0.5, 0.75
        // and 1, where the direction turns back.
        ScrollTo(std::clamp(position + _scrollDirectionMultiplier / static_cast<float>(_cards.size() - 1), 0.0f, 1.0f));
    }
}

float RightTasksPanel::MaxScroll() const
{
    // The screen width is divided by the layout scale to compare it with card sizes in layout
    // units; the small minimum prevents a division by zero.
    const float width = _strip->ScreenRect().W / std::max(0.0001f, _strip->LayoutScale());
    // The last card has no gap after it. Four cards on a strip 400 units wide leave 96 units plus
    // three gaps to scroll.
    const float content = (RightPanelCardView::Width + CardGap) * static_cast<float>(_cards.size()) - CardGap;
    return std::max(0.0f, content - width);
}

// Reads the target that ScrollTo stores at once, not the sliding content, so it can be ahead of
// what is on the screen. A strip that fits counts as position 0.
float RightTasksPanel::ScrollPosition() const
{
    const float max = MaxScroll();
    return max > 0 ? std::clamp(_scroll / max, 0.0f, 1.0f) : 0.0f;
}

// Takes a share from 0 to 1 and does not clamp it. Since it multiplies MaxScroll, the cards must
// already be in _cards.
void RightTasksPanel::ScrollTo(float position)
{
    _scroll = position * MaxScroll();
    // Two tweens on the same Translation would pull against each other, so the former one ends
    // first.
    _s.Tweens.KillTarget(_content);
    _s.Tweens.To(_content->Translation, Platform::Vector2{-_scroll, 0}, ScrollMs)
        .SetEase(Platform::Ease::OutQuad)
        .SetTarget(_content);
}

// Does nothing when already shown, so the opened event is raised only on a real change. The panel
// is made visible before the slide, or its way in would not be seen.
void RightTasksPanel::Show()
{
    if (!_isHidden)
    {
        return;
    }
    _isHidden = false;
    Visible = true;
    _s.Tweens.KillTarget(this);
    _s.Tweens.To(Translation, Platform::Vector2{0, 0}, SlideMs).SetEase(Platform::Ease::OutQuad).SetTarget(this);
    _opened.Raise();
}

// The panel stays visible while it slides out and disappears at the end. The completion reads
// _isHidden instead of simply setting false, so it cannot hide a panel that was shown again in the
// meantime. The closed event is raised at the start of the slide.
void RightTasksPanel::Hide()
{
    if (_isHidden)
    {
        return;
    }
    _isHidden = true;
    _s.Tweens.KillTarget(this);
    _s.Tweens.To(Translation, Platform::Vector2{HiddenX, 0}, SlideMs)
        .SetEase(Platform::Ease::OutQuad)
        .SetTarget(this)
        .OnComplete([this] { Visible = !_isHidden; });
    _closed.Raise();
}

} // namespace Hearthly::Merge::Ui
