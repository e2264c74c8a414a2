/*
 * Builds a game world for interface tests whose tasks are written in code instead of loaded. A
 * test adds records first, each kept in one shared list, then calls Begin() once, which turns the
 * list into a graph, creates the story windows on the interface, connects them and starts the
 * tasks. After that, time moves through Step(), which advances the loop and then refreshes the
 * windows. The windows and the tasks system share the board, storehouse, player info and scheduler
 * of the base world, so a change made through one shows in the others.
 */
#pragma once

#include "Config/DialogConfig.h"
#include "Config/UpgradeTaskConfig.h"
#include "FindSelectSystem/FindSelect.h"
#include "RequiredResourcesChecker/RequiredResourcesChecker.h"
#include "TaskModel/TaskModelFactory.h"
#include "TasksSystem/NullSeedsGate.h"
#include "TasksSystem/TasksGraph.h"
#include "TasksSystem/TasksSystem.h"
#include "TutorialSelection/TutorialSelectonPool.h"
#include "Tutorial/Tutorial.h"
#include "UI/DialogWindow.h"
#include "UI/RewardsPanel.h"
#include "UI/RightTasksPanel.h"
#include "UI/TaskProgress.h"
#include "UI/TaskReadyPanel.h"
#include "UI/StoreHouseUI.h"
#include "UI/TasksButton.h"
#include "UI/TasksWindow.h"
#include "UiWorld.h"

#include <memory>
#include <string>
#include <vector>

namespace Hearthly::Merge::Ui::Testing
{

// The interface with the story's windows over a real tasks system on the test board. Records are
// authored in code, then Begin() sets the graph up and starts the interface.
class StoryUiWorld : public UiWorld
{
  public:
    // Prepares only the board and the button texts. Begin() is left to the test or the derived
    // world, because the records have to be added before it.
    StoryUiWorld()
    {
        World.AddCells(4, 3);
        World.Content().Texts.SetTranslation("UI/TaskCompleted", "Task completed!");
        World.Content().Texts.SetTranslation("UI/Execute", "Go");
        World.Content().Texts.SetTranslation("UI/Find", "Find");
    }

    // The interface goes first: its panels hold references to the tasks system, the progress and
    // the find helper, which are members here and would be destroyed before the base class's
    // interface. The system is then disposed while the services it points to still exist.
    ~StoryUiWorld()
    {
        Ui.reset();
        System->Dispose();
    }

    // T has to derive from TaskConfig. The returned reference stays valid while more records are
    // added, since the list holds shared pointers and growing it moves the pointers, not the
    // records. A record added after Begin() is not in the graph.
    template <typename T> T& Add(const std::string& name)
    {
        auto record = std::make_shared<T>();
        record->Name = name;
        T& ref = *record;
        _nodes.push_back(std::move(record));
        return ref;
    }

    // A dialog of that many phrases, the sheriff and the dog taking turns.
    Config::DialogConfig& AddDialog(const std::string& name, int phrases)
    {
        auto& dialog = Add<Config::DialogConfig>(name);
        for (int i = 0; i < phrases; ++i)
        {
            Config::DialogPhrase phrase;
            // Even phrases go to the sheriff on the left, odd ones to the dog on the right, so
            // three phrases run sheriff, dog, sheriff.
            phrase.CharacterId = i % 2 == 0 ? CharacterId::Sheriff : CharacterId::Dog;
            phrase.Position = i % 2 == 0 ? Config::CharacterPositions::Left : Config::CharacterPositions::Right;
            phrase.Line1Key = name + "_" + std::to_string(i) + "_1";
            phrase.Line2Key = name + "_" + std::to_string(i) + "_2";
            World.Content().Texts.SetTranslation("Dialogs/" + phrase.Line1Key, "Line " + std::to_string(i));
            dialog.Phrases.push_back(phrase);
        }
        return dialog;
    }

    // A house upgrade that needs `logs` level-1 logs, is built at once and pays `rewards` coins.
    Config::UpgradeTaskConfig& AddUpgrade(const std::string& name, int32_t logs, int32_t rewards)
    {
        auto& task = Add<Config::UpgradeTaskConfig>(name);
        task.RequiredResources = {{ItemId::Log, logs, 1}};
        task.NextBuildingLevel = 1;
        // With zero or less the reward list stays empty, rather than holding a reward of no coins.
        if (rewards > 0)
        {
            task.Rewards = {{ItemId::Coin, rewards, 1}};
        }
        return task;
    }

    // Call once, after the records and the optional services are set: the timers, Cooking and
    // Buildings are handed to the windows here, so assigning them later does not reach those
    // windows.
    void Begin()
    {
        _graph = std::make_unique<TasksGraph>(_nodes);
        Strip = &Ui->Hud().Add<RightTasksPanel>(RightTasksPanel::Services{
            *System, &Find, *Ui, Progress, Sprites, World.Content().Texts, Tweens, Info, World.GameMessageService,
            HouseTimers, &Selling, &World.Factories.CellItems, &World.Board, &CellsUnlocking, Cooking, Buildings});
        Rewards = &Ui->Canvas().Add<RewardsPanel>(Tweens, *Ui, Selection, *System, Sprites, World.Content().Texts,
                                                 World.Loop);
        Ready = &Ui->Canvas().Add<TaskReadyPanel>(Tweens, *Ui, Selection, *System, Progress, Sprites,
                                                 World.Content().Texts, World.Loop);
        Window = &Ui->Canvas().Add<TasksWindow>(
            TasksWindow::Services{*System, &Find, *Ui, Progress, Sprites, World.Content().Texts, Tweens, {},
                                  {Cooking, &Info, &World.GameMessageService}});
        Dialog = &Ui->Canvas().Add<DialogWindow>(Tweens, *Ui, *System, World.Content().Texts, Sprites);
        Ui->RegisterWindow(*Rewards);
        Ui->RegisterWindow(*Ready);
        Ui->RegisterWindow(*Dialog);
        Ui->SetTasksWindow(Window);
        Ui->SetRightTasksPanel(Strip);
        Start();
        Ui->ButtonBar().TasksButton().Attach(*System);
        // When the rewards panel closes with its reward untaken, the strip is told which task it
        // was for. The connection is a member so that it lasts beyond this method.
        _untaken = Platform::ScopedConnection(
            Rewards->ClosedUntaken.Subscribe([this](BaseTaskModel* task) { Strip->RewardsPanelClosed(task); }));
        Rewards->Start();
        Ready->Start();
        Window->Start();
        Strip->Start();
        Dialog->Start();
        // The executors start after the windows, so a first task that opens at once, such as a
        // dialog, finds its window ready.
        System->InitExecutors(*_graph);
        // Even zero milliseconds runs one full frame, so the widgets are refreshed before the test
        // looks at them.
        Step(0);
    }

    // Game time with the story's per-frame refreshes.
    void Step(int64_t ms)
    {
        do
        {
            // Long waits are cut into slices of at most 100 ms: Step(250) runs frames of 100, 100
            // and 50. The loop advances before the windows refresh, so each slice shows the state
            // it has just reached.
            const int64_t step = ms < 100 ? ms : 100;
            World.Loop.AdvanceBy(step);
            Frame(static_cast<float>(step));
            Strip->Update(static_cast<float>(step));
            Ready->Refresh();
            Window->Refresh();
            ms -= step;
        } while (ms > 0);
    }

    // The name has to belong to a known task, as the result is dereferenced without a check.
    BaseTaskModel& Model(const std::string& name) { return *System->FindModel(name); }

    RequiredResourcesChecker Checker{Storehouse, World.Board};
    NullSeedsGate Seeds;
    Merge::Tutorial TutorialState{World.Board, &Selection, World.Content().Game};
    // Member order matters from here up: MakeSystem() takes the addresses of the checker, the
    // seeds gate and the tutorial, so they are declared before it, and Find below needs the
    // finished system.
    std::unique_ptr<TasksSystem> System = MakeSystem();
    TutorialSelectonPool Markers;
    FindSelect Find{World.Board, System.get(), Markers, World.Content().MergeChains};
    TaskProgress Progress{&Checker, &Info};
    // What the upgrade cards show of a running upgrade; set before Begin.
    UpgradeRightPanelElement::HouseTimers HouseTimers;
    // The pots whose speed-up produce-with cards offer; set before Begin, may stay null.
    const ICookingSystem* Cooking = nullptr;
    // The houses whose upgrades the strip follows; set before Begin, may stay null.
    IBuildingsService* Buildings = nullptr;
    // These five are null until Begin() and do not own their widgets. They must not be used once
    // the interface is reset.
    RightTasksPanel* Strip = nullptr;
    RewardsPanel* Rewards = nullptr;
    TaskReadyPanel* Ready = nullptr;
    TasksWindow* Window = nullptr;
    DialogWindow* Dialog = nullptr;

  private:
    std::unique_ptr<TasksSystem> MakeSystem()
    {
        TaskExecutorServices services;
        services.Grid = &World.Board;
        services.CellItemsFactory = &World.Factories.CellItems;
        services.PlayerInfo = &Info;
        services.Storehouse = &Storehouse;
        services.GameMessages = &World.GameMessageService;
        services.SellingItemsSystem = &Selling;
        services.Checker = &Checker;
        services.SeedsGate = &Seeds;
        services.Scheduler = &World.Loop;
        services.Log = &World.Log;
        TaskModelServices models;
        models.Store = &Store;
        models.Scheduler = &World.Loop;
        models.Log = &World.Log;
        // The models and the executors get the same checker, so both judge required resources from
        // one storehouse and board.
        models.Checker = &Checker;
        return std::make_unique<TasksSystem>(services, TaskModelFactory(models), &TutorialState);
    }

    std::vector<std::shared_ptr<Config::TaskConfig>> _nodes;
    // Kept for the life of the world, since the system is given it by reference; the destructor
    // disposes the system before the graph goes.
    std::unique_ptr<TasksGraph> _graph;
    Platform::ScopedConnection _untaken;
};

} // namespace Hearthly::Merge::Ui::Testing
