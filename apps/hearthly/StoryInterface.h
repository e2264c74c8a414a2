#pragma once

#include "Platform/AsyncScope.h"
#include "Platform/Event.h"
#include "UI/TaskProgress.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace Hearthly::Platform
{
class ILocalisation;
class Scheduler;
class Tweener;
} // namespace Hearthly::Platform

namespace Hearthly::Merge
{
class CellItemFactory;
class IBuildingsService;
class Grid;
class ICellsUnlockingSystem;
class ICookingSystem;
class IFeedingSystem;
class IFindSelect;
class ISellingItemsSystem;
class IGameMessages;
class IPlayerInfo;
class ISelectionManager;
class ISpritesConfig;
class ITasksSystem;
class RequiredResourcesChecker;
class Tutorial;
} // namespace Hearthly::Merge

namespace Hearthly::Merge::Config
{
struct TaskGraphConfig;
class IItemsInfoConfig;
class IMergeChainConfig;
} // namespace Hearthly::Merge::Config

namespace Hearthly::Merge::Bonuses
{
class IBonusManager;
} // namespace Hearthly::Merge::Bonuses

namespace Hearthly::Merge::Ui
{
class DialogWindow;
class MergeChainWindow;
class OpenTasksWindowTutorial;
class RightPanelBuildingProgress;
class TaskInfoPanel;
class TakeBonusesWindow;
class TasksWindowBonuses;
class RewardsPanel;
class RightTasksPanel;
class TaskReadyPanel;
class TasksWindow;
class UiController;
} // namespace Hearthly::Merge::Ui

namespace Hearthly::Merge::App
{

class StoryHouses;

// The story's part of the interface scene: the task strip, the rewards and task-ready panels, the
// tasks window and the dialog window, put into the interface and registered with its controller;
// the tasks button's badge follows the tasks. Created before the controller starts (the tasks
// button shows only with a tasks window).
class StoryInterface
{
public:
    struct Services
    {
        Ui::UiController& Ui;
        ITasksSystem& TasksSystem;
        IFindSelect& FindSelect;
        const Tutorial& TutorialState;
        const RequiredResourcesChecker& Checker;
        IPlayerInfo& PlayerInfo;
        IGameMessages& GameMessages;
        ISelectionManager& Selection;
        const ISpritesConfig& Sprites;
        const Platform::ILocalisation& Texts;
        Platform::Tweener& Tweens;
        Platform::Scheduler& Loop;
        ISellingItemsSystem& SellingItems;
        CellItemFactory& CellItems;
        Grid& Board;
        ICellsUnlockingSystem& CellsUnlocking;
        // May be null: the upgrade cards then show no building time.
        const StoryHouses* Houses = nullptr;
        // May be null: the strip then does not redraw when a house upgrade starts or ends.
        IBuildingsService* Buildings = nullptr;
        // May be null: the pot's produce-with cards then offer no speed-up.
        const ICookingSystem* Cooking = nullptr;
        // May be null: no feeding's rewards come up by themselves.
        IFeedingSystem* Feeding = nullptr;
        // Both set: Find shows the merge chain of what nothing on the board leads to.
        const Config::IItemsInfoConfig* ItemsInfo = nullptr;
        Config::IMergeChainConfig* MergeChains = nullptr;
        // The task whose opening points the arrow at the building progress on the strip; empty, none.
        std::string BuildingProgressTask;
        // The task whose opening has the tasks window point at its find button; empty, none.
        std::string TasksWindowTutorialTask;
    };

    // The scene's first house upgrade task (the one the building arrow waits for), or "".
    static std::string FirstUpgradeTask(const std::vector<Config::TaskGraphConfig>& graphs, const std::string& scene);

    explicit StoryInterface(Services services);
    ~StoryInterface();
    StoryInterface(const StoryInterface&) = delete;
    StoryInterface& operator=(const StoryInterface&) = delete;

    // After the controller's start: every element listens to the tasks system.
    void Start();
    void Update(float dtMs);
    // A dialog is up: the HUD stays hidden.
    bool HidesHud() const;
    // Once the bank's windows are up: the tasks window lists the untaken bonuses and opens them.
    void ShowUntakenBonuses(Bonuses::IBonusManager& bonuses, Ui::TakeBonusesWindow& takeBonuses);
    const Ui::TasksWindowBonuses* UntakenBonuses() const { return _bonuses.get(); }
    // Before the tasks system lets its models go (the scene ends): nothing on screen keeps one.
    void ForgetTasks();

    // {"tasks": the open tasks in the strip's order, then the others, "dialog": the dialog on
    //  screen, "tutorial": the step and the board items it leaves out}.
    nlohmann::ordered_json DescribeForDump() const;
    // Adds to the dump's "ui": "rewards" (the rewards panel's pictures, whether for a feeding) and
    // "taskready" (the task-ready panel's task, an achievement's level text, its arrow),
    // "mergechain" (the merge chain window's kind and steps) and "taskswindow" (its house upgrade,
    // whether it says there are no tasks, its cards), each null while not up.
    void AddWindowsToDump(nlohmann::ordered_json& ui) const;

    Ui::RightTasksPanel& Strip() { return *_strip; }
    Ui::TasksWindow& Window() { return *_window; }
    Ui::DialogWindow& Dialog() { return *_dialog; }
    // Null without the chain configurations.
    Ui::MergeChainWindow* MergeChain() { return _mergeChain; }
    // One task put before the player (the tutorial shows it).
    Ui::TaskInfoPanel& InfoPanel() { return *_info; }

private:
    Services _s;
    Ui::TaskProgress _progress;
    Ui::RightTasksPanel* _strip = nullptr;
    Ui::RewardsPanel* _rewards = nullptr;
    Ui::TaskReadyPanel* _ready = nullptr;
    Ui::TasksWindow* _window = nullptr;
    Ui::DialogWindow* _dialog = nullptr;
    Ui::MergeChainWindow* _mergeChain = nullptr;
    // The info panel's card may start a payment that outlives a redraw.
    Platform::AsyncScope _infoScope;
    Ui::TaskInfoPanel* _info = nullptr;
    std::unique_ptr<Ui::TasksWindowBonuses> _bonuses;
    std::unique_ptr<Ui::RightPanelBuildingProgress> _buildingArrow;
    std::unique_ptr<Ui::OpenTasksWindowTutorial> _windowArrow;
    Platform::Subscriptions _subscriptions;
};

} // namespace Hearthly::Merge::App
