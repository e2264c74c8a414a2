/*
 * Builds the story's windows and panels, connects them to the tasks system and to each other, and
 * reports their state as JSON. The constructor adds the elements to the HUD or canvas and keeps
 * plain pointers to them; Start then subscribes to their events, and Update refreshes them as time
 * passes. One TaskProgress is shared by the strip, the panels, the tasks window and the dump, so
 * all of them count requirements the same way. ForgetTasks has to run before the task models are
 * destroyed, because the elements refer to them by pointer.
 */
#include "StoryInterface.h"

#include "StoryHouses.h"
#include "Core/ItemId.h"
#include "TaskModel/BaseTaskModel.h"
#include "TaskModel/DialogModel.h"
#include "TasksSystem/ITasksSystem.h"
#include "Tutorial/Tutorial.h"
#include "UI/DialogWindow.h"
#include "UI/MergeChainWindow.h"
#include "UI/RecipiesWindow.h"
#include "UI/StorageWindow.h"
#include "UI/RewardsPanel.h"
#include "UI/RightTasksPanel.h"
#include "UI/StoreHouseUI.h"
#include "UI/TaskReadyPanel.h"
#include "UI/TasksButton.h"
#include "Config/TaskGraphConfig.h"
#include "UI/OpenTasksWindowTutorial.h"
#include "UI/RighPanelBuildingProgress.h"
#include "UI/TaskInfoPanel.h"
#include "UI/TasksWindow.h"
#include "UI/UiStyle.h"
#include "UI/Widgets/Label.h"
#include "UI/TasksWindowBonuses.h"
#include "UI/UiController.h"
#include "UI/Widgets/UiCanvas.h"

#include <algorithm>

namespace Hearthly::Merge::App
{

StoryInterface::StoryInterface(Services services)
    : _s(services), _progress(&services.Checker, &services.PlayerInfo)
{
    auto& ui = _s.Ui;
    // The strip belongs to the HUD: it goes with it while a dialog is up.
    _strip = &ui.Hud().Add<Ui::RightTasksPanel>(Ui::RightTasksPanel::Services{
        .TasksSystem = _s.TasksSystem,
        .FindSelect = &_s.FindSelect,
        .Ui = ui,
        .Progress = _progress,
        .Sprites = _s.Sprites,
        .Texts = _s.Texts,
        .Tweens = _s.Tweens,
        .PlayerInfo = _s.PlayerInfo,
        .GameMessages = _s.GameMessages,
        .HouseTimers = _s.Houses == nullptr ? Ui::UpgradeRightPanelElement::HouseTimers{}
                                             : [houses = _s.Houses](HouseId id) { return houses->RunningUpgrade(id); },
        .SellingItems = &_s.SellingItems,
        .CellItems = &_s.CellItems,
        .Board = &_s.Board,
        .CellsUnlocking = &_s.CellsUnlocking,
        .Cooking = _s.Cooking,
        .Buildings = _s.Buildings,
    });
    auto& canvas = ui.Canvas();
    _rewards = &canvas.Add<Ui::RewardsPanel>(_s.Tweens, ui, _s.Selection, _s.TasksSystem, _s.Sprites, _s.Texts,
                                            _s.Loop);
    _ready = &canvas.Add<Ui::TaskReadyPanel>(_s.Tweens, ui, _s.Selection, _s.TasksSystem, _progress, _s.Sprites,
                                            _s.Texts, _s.Loop);
    // Without houses the timer lookup is left empty. Otherwise it captures the pointer and asks
    // StoryHouses at each call, so an upgrade that starts after construction is found as well.
    _window = &canvas.Add<Ui::TasksWindow>(Ui::TasksWindow::Services{
        .TasksSystem = _s.TasksSystem,
        .FindSelect = &_s.FindSelect,
        .Ui = ui,
        .Progress = _progress,
        .Sprites = _s.Sprites,
        .Texts = _s.Texts,
        .Tweens = _s.Tweens,
        .HouseTimers = _s.Houses == nullptr ? Ui::UpgradeRightPanelElement::HouseTimers{}
                                            : [houses = _s.Houses](HouseId id) { return houses->RunningUpgrade(id); },
        .Pot = {_s.Cooking, &_s.PlayerInfo, &_s.GameMessages},
    });
    _dialog = &canvas.Add<Ui::DialogWindow>(_s.Tweens, ui, _s.TasksSystem, _s.Texts, _s.Sprites);
    // The window needs both configurations. With either one missing, _mergeChain stays null, and
    // Start and the callers of MergeChain() have to allow for that.
    if (_s.ItemsInfo != nullptr && _s.MergeChains != nullptr)
    {
        _mergeChain = &canvas.Add<Ui::MergeChainWindow>(
            _s.Tweens, Ui::MergeChainWindow::Services{_s.Texts, _s.Sprites, *_s.ItemsInfo, *_s.MergeChains,
                                                      &_s.FindSelect, [&ui] { ui.ShowRecipesWindow(); }});
        ui.RegisterWindow(*_mergeChain);
    }
    ui.RegisterWindow(*_rewards);
    ui.RegisterWindow(*_ready);
    _info = &canvas.Add<Ui::TaskInfoPanel>(
        _s.Tweens, ui, _s.Selection,
        Ui::TaskWindowItem::Services{_s.TasksSystem, &_s.FindSelect, ui, _progress, _s.Sprites, _s.Texts, _infoScope,
                                     Ui::TaskPotSpeedup({_s.Cooking, &_s.PlayerInfo, &_s.GameMessages})});
    ui.RegisterWindow(*_dialog);
    ui.RegisterWindow(*_info);
    // The tasks window and the strip are handed over through setters of their own, not through
    // RegisterWindow like the other windows.
    ui.SetTasksWindow(_window);
    ui.SetRightTasksPanel(_strip);
    // Over the strip's first card, where a started upgrade's card moves.
    auto& arrow = _strip->Add<Ui::Label>("tasks.buildingarrow", std::string(Ui::UiStyle::ArrowDownGlyph));
    arrow.Place(Ui::Anchor::TopLeft, {50, -40}, {48, 40});
    arrow.FontSize = 34;
    arrow.Colour = Ui::UiStyle::Orange;
    _buildingArrow = std::make_unique<Ui::RighPanelBuildingProgress>(_s.TasksSystem, arrow, _s.BuildingProgressTask);
    _windowArrow = std::make_unique<Ui::OpenTasksWindowTutorial>(_s.TasksSystem, *_window, _s.TasksWindowTutorialTask);
}

// Searches in the order of the graphs and of their nodes. A graph of the right scene without an
// upgrade does not end the search: if the scene has two graphs and only the second holds an
// upgrade node, that node's name is returned.
std::string StoryInterface::FirstUpgradeTask(const std::vector<Config::TaskGraphConfig>& graphs, const std::string& scene)
{
    for (const auto& graph : graphs)
    {
        if (graph.Scene != scene)
        {
            continue;
        }
        for (const auto& node : graph.Nodes)
        {
            // Entries in the node list may be null and are skipped.
            if (node != nullptr && node->Kind() == Config::TaskConfigKind::UpgradeTaskConfig)
            {
                return node->Name;
            }
        }
    }
    return {};
}

// Defined here because the header only forward-declares the types held by unique_ptr, and deleting
// them needs their full definitions.
StoryInterface::~StoryInterface() = default;

void StoryInterface::Start()
{
    _rewards->Start();
    // Feeding is optional; without it the panel is started but not attached to any feeding system.
    if (_s.Feeding != nullptr)
    {
        _rewards->AttachFeeding(*_s.Feeding);
    }
    _ready->Start();
    _window->Start();
    _strip->Start();
    _dialog->Start();
    if (_mergeChain != nullptr)
    {
        _mergeChain->Start();
    }
    _buildingArrow->Start();
    _windowArrow->Start();
    // The strip is told when the rewards panel opens, and which task it was showing if the panel
    // closes with the rewards untaken. These handlers capture this, so their subscriptions are
    // kept in a member of this object.
    _subscriptions += _rewards->Opened().Subscribe([this] { _strip->RewardsPanelOpened(); });
    _subscriptions += _rewards->ClosedUntaken.Subscribe([this](BaseTaskModel* task) { _strip->RewardsPanelClosed(task); });
    // The strip steps aside for the tasks, storage and recipes windows.
    std::vector<Ui::IHidableWindow*> covering{_window};
    // The recipes and storage windows are looked up once, here. One that the controller gets after
    // Start would not make the strip step aside.
    if (_s.Ui.Recipes() != nullptr)
    {
        covering.push_back(_s.Ui.Recipes());
    }
    if (_s.Ui.Storage() != nullptr)
    {
        covering.push_back(_s.Ui.Storage());
    }
    for (Ui::IHidableWindow* window : covering)
    {
        _subscriptions += window->Opened().Subscribe([this] { _strip->Hide(); });
        // Closing redraws the strip from the current tasks, which may have changed while it was
        // hidden.
        _subscriptions += window->Closed().Subscribe([this] { _strip->Redraw(); });
    }
    _s.Ui.ButtonBar().TasksButton().Attach(_s.TasksSystem);
}

// Only the strip takes the elapsed time; the other three just bring their contents up to date.
void StoryInterface::Update(float dtMs)
{
    _strip->Update(dtMs);
    _ready->Refresh();
    _window->Refresh();
    _info->Refresh();
}

// An element added to this class that keeps a task pointer needs its Forget call here too, or it
// would be left with a dangling pointer once the models go.
void StoryInterface::ForgetTasks()
{
    _dialog->Forget();
    _rewards->Forget();
    _ready->Forget();
    _window->Forget();
    _info->Forget();
    _strip->Forget();
}

bool StoryInterface::HidesHud() const
{
    return _dialog->IsOpen();
}

// Needs only the tasks window, which exists from construction on. A second call builds the new
// list before the old one is destroyed, because the assignment comes after make_unique.
void StoryInterface::ShowUntakenBonuses(Bonuses::IBonusManager& bonuses, Ui::TakeBonusesWindow& takeBonuses)
{
    _bonuses = std::make_unique<Ui::TasksWindowBonuses>(
        Ui::TasksWindowBonuses::Services{_window->BonusesPlace(), bonuses, takeBonuses, _s.Ui, _s.Texts});
}

// Reads state without changing it. The ordered JSON type keeps keys in the order they are
// inserted, so the order of the statements below is the order of the output.
nlohmann::ordered_json StoryInterface::DescribeForDump() const
{
    nlohmann::ordered_json dump = nlohmann::ordered_json::object();
    // The strip's order first, then the tasks without a card in the system's order.
    std::vector<BaseTaskModel*> ordered = _strip->CardTasks();
    // Adds each task the strip has no card for, without repeating one. With cards C, A and system
    // tasks A, B, C the result is C, A, B.
    for (BaseTaskModel* task : _s.TasksSystem.GetTasks())
    {
        if (std::find(ordered.begin(), ordered.end(), task) == ordered.end())
        {
            ordered.push_back(task);
        }
    }
    auto tasks = nlohmann::ordered_json::array();
    for (BaseTaskModel* task : ordered)
    {
        // The kind is read from the task's configuration, so a task without one is left out of the
        // dump, as is a null entry.
        if (task == nullptr || !task->HasConfig())
        {
            continue;
        }
        nlohmann::ordered_json entry;
        entry["name"] = task->Name();
        entry["kind"] = std::string(Config::TaskConfigKindName(task->TaskConfig().Kind()));
        entry["open"] = task->IsOpen();
        entry["executing"] = task->IsExecuting();
        entry["executed"] = task->IsExecuted();
        entry["rewardsTaken"] = task->IsRewardsTaken();
        entry["done"] = task->IsDone();
        // Asked of the tasks system at dump time, unlike the flags above, which come from the task
        // itself.
        entry["canBeExecuted"] = _s.TasksSystem.CanBeExecuted(*task);
        auto progress = nlohmann::ordered_json::array();
        // One entry for each requirement, with the amount reached beside the amount needed.
        for (const auto& requirement : _progress.Of(*task))
        {
            nlohmann::ordered_json r;
            r["item"] = ItemIdToName(requirement.Id);
            r["level"] = requirement.Level;
            r["current"] = requirement.Current;
            r["required"] = requirement.Required;
            progress.push_back(std::move(r));
        }
        entry["progress"] = std::move(progress);
        tasks.push_back(std::move(entry));
    }
    dump["tasks"] = std::move(tasks);

    // Both conditions must hold: a dialog model alone is not enough while the window is closed,
    // and the entry is then null.
    if (const DialogModel* dialog = _dialog->ActiveDialog(); dialog != nullptr && _dialog->IsOpen())
    {
        nlohmann::ordered_json d;
        d["name"] = dialog->Name();
        d["phrase"] = _dialog->PhraseIndex();
        d["phrases"] = dialog->DialogConfig().Phrases.size();
        d["speaker"] = _dialog->SpeakerText();
        d["side"] = _dialog->IsSpeakerOnRight() ? "Right" : "Left";
        d["line1"] = _dialog->Line1Text();
        d["line2"] = _dialog->Line2Text();
        dump["dialog"] = std::move(d);
    }
    else
    {
        dump["dialog"] = nullptr;
    }

    nlohmann::ordered_json tutorial;
    const BaseTaskModel* step = _s.TutorialState.CurrentTutorialTaskModel();
    // Both branches are wrapped in the JSON type because a string and nullptr have no common type
    // for the conditional operator.
    tutorial["step"] = step != nullptr ? nlohmann::ordered_json(step->Name()) : nlohmann::ordered_json(nullptr);
    // A count, not a list of the items; with no current step it is zero and the item list is not
    // consulted.
    tutorial["inactive"] = step != nullptr ? _s.TutorialState.InvisibleCellItems().size() : 0;
    dump["tutorial"] = std::move(tutorial);
    dump["buildingArrow"] = _buildingArrow->IsArrowShown();
    return dump;
}

} // namespace Hearthly::Merge::App
