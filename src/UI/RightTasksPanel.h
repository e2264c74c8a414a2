#pragma once

#include "Platform/AsyncScope.h"
#include "Platform/Event.h"
#include "UI/UpgradeRightPanelElement.h"
#include "UI/Widgets/IHidableWindow.h"
#include "UI/Widgets/Widget.h"

#include <set>
#include <vector>

namespace Hearthly::Platform
{
class ILocalisation;
class Tweener;
} // namespace Hearthly::Platform

namespace Hearthly::Merge
{
class BaseTaskModel;
class CellItemFactory;
class Grid;
class IBuildingsService;
class ICellItem;
class ICookingSystem;
class ICellsUnlockingSystem;
class ISellingItemsSystem;
class IFindSelect;
class IGameMessages;
class IPlayerInfo;
class ISpritesConfig;
class ITasksSystem;
} // namespace Hearthly::Merge

namespace Hearthly::Merge::Ui
{

class RightPanelCardView;
class TaskProgress;
class UiController;

// The strip of task cards over the bottom of the board: one card per open task by its kind (do-it,
// do-it-with, remove, upgrade; a take-rewards card for an executed task whose rewards panel was
// closed). The task the player most likely acts on comes first: a task that opened, became ready or
// was executed moves to the front. While it holds more than one card it scrolls by one card every
// 5 seconds, back and forth. Dialogs, achievements and plain item tasks get no card; with nothing
// to show (or only one achievement) the strip slides away.
class RightTasksPanel final : public Widget, public IHidableWindow
{
  public:
    static constexpr const char* PanelName = "tasks";
    static constexpr float SlideMs = 500;
    static constexpr float ScrollMs = 500;
    static constexpr float SecondsToAutoScroll = 5;
    static constexpr float Height = RightPanelCardView::Height + 8;
    static constexpr float CardGap = 8;
    static constexpr size_t MaxWatchedCreations = 256;

    struct Services
    {
        ITasksSystem& TasksSystem;
        IFindSelect* FindSelect;
        UiController& Ui;
        const TaskProgress& Progress;
        const ISpritesConfig& Sprites;
        const Platform::ILocalisation& Texts;
        Platform::Tweener& Tweens;
        IPlayerInfo& PlayerInfo;
        IGameMessages& GameMessages;
        UpgradeRightPanelElement::HouseTimers HouseTimers;
        // May be null: a sold or a new item then reorders nothing.
        ISellingItemsSystem* SellingItems = nullptr;
        CellItemFactory* CellItems = nullptr;
        // May be null: an item taken off the board, or an unlocked cell, then reorders nothing.
        Grid* Board = nullptr;
        ICellsUnlockingSystem* CellsUnlocking = nullptr;
        // May be null: produce-with cards for the pot then offer no speed-up.
        const ICookingSystem* Cooking = nullptr;
        // May be null: a house upgrade's start or end then redraws nothing.
        IBuildingsService* Buildings = nullptr;
    };

    explicit RightTasksPanel(Services services);
    ~RightTasksPanel() override;

    // Listens to the tasks system and draws the open tasks.
    void Start();
    // The cards' per-frame refresh and the automatic scrolling.
    void Update(float dtMs);

    bool IsOpen() const override { return !_isHidden; }
    void Show() override;
    void Hide() override;
    Platform::Event<>& Opened() override { return _opened; }
    Platform::Event<>& Closed() override { return _closed; }

    // Draws the list at the next update (nothing is kept): one card per task that has one, then
    // scrolls back to the start.
    void UpdateTasks(const std::vector<BaseTaskModel*>& tasks);
    // The rewards panel came up or went away without its rewards being taken (task given).
    void RewardsPanelOpened();
    // Draws the kept list again.
    void Redraw();
    // The tasks system lets its models go (the scene ends): no card or list keeps one.
    void Forget();
    void RewardsPanelClosed(BaseTaskModel* untaken);

    // The tasks with a card, in strip order.
    std::vector<BaseTaskModel*> CardTasks() const;
    const std::vector<BaseTaskModel*>& KeptTasks() const { return _tasks; }
    const std::set<BaseTaskModel*>& PendingRewards() const { return _pendingRewards; }
    // The strip's scroll position, 0 (first card) .. 1 (last card).
    float ScrollPosition() const;

  private:
    void DrawCards(const std::vector<BaseTaskModel*>& tasks);
    // The remove tasks for an item of that kind and level first (nothing when there is none).
    void RemovedFirst(ItemId id, int32_t level);
    // The tasks a new item serves first: upgrades that need it, produce-with tasks whose source it
    // is, collect tasks that ask for it (nothing when there is none).
    void CreatedFirst(const ICellItem& item);
    void DrawFirst(const std::vector<bool>& first, std::vector<BaseTaskModel*> tasks);
    void MoveToFront(BaseTaskModel* task, bool keep);
    // A house upgrade finished: a fresh list, drawn and kept if it differs from the kept one.
    void TakeFreshList();
    // An unpack removal moves to the front at each chest-opening step while it is open.
    void FollowUnpack(BaseTaskModel* task);

    void ScrollTo(float position);
    RightPanelCardView* MakeCard(BaseTaskModel& task);
    float MaxScroll() const;

    Services _s;
    Widget* _strip = nullptr;
    Widget* _content = nullptr;
    std::vector<RightPanelCardView*> _cards;
    std::vector<BaseTaskModel*> _tasks;
    std::set<BaseTaskModel*> _pendingRewards;
    std::vector<BaseTaskModel*> _toDraw;
    bool _isDrawPending = false;
    bool _isRewardsIsOpen = false;
    bool _isHidden = false;
    float _scrollDirectionMultiplier = -1;
    float _scroll = 0;
    float _sinceUpdateMs = 0;
    Platform::Event<> _opened;
    Platform::Event<> _closed;
    Platform::Subscriptions _subscriptions;
    // New items are watched until their creation completes.
    std::vector<std::pair<const ICellItem*, Platform::ScopedConnection>> _creations;
    std::vector<std::pair<const BaseTaskModel*, Platform::ScopedConnection>> _unpacks;
    // Payments asked for by the cards.
    Platform::AsyncScope _scope;
};

} // namespace Hearthly::Merge::Ui
