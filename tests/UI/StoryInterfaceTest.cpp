/*
 * Drives the story's screens (dialog window, task strip, tasks window, rewards and task-info
 * panels, tutorial arrows) through a StoryUiWorld and checks what they show. A test describes its
 * tasks first, then calls Begin, and from there acts as a player would: Press finds a button by
 * its widget name, Step lets milliseconds pass. Screens and tasks meet in the task models, so most
 * checks pair a widget's state with the model's. Changes that the interface picks up on a later
 * update need a Step before they can be checked.
 */
#include "UI/TaskWindowItem.h"
#include "Config/DoItWithTaskConfig.h"
#include "Config/StorageTutorialTaskConfig.h"
#include "StoryUiWorld.h"

#include "Buildings/BuildingConfig.h"
#include "Buildings/BuildingsService.h"
#include "Config/AchievementTaskConfig.h"
#include "Config/HousesConfig.h"
#include "Platform/CapturingLog.h"
#include "Platform/Localisation.h"
#include "Platform/ManualClock.h"
#include "Platform/Scheduler.h"
#include "Config/RemoveTaskConfig.h"
#include "Core/IElementWithTimer.h"
#include "TaskModel/DialogModel.h"
#include "TaskModel/RemoveTaskModel.h"
#include "UI/InfoPanel.h"
#include "UI/MergeChainPanel.h"
#include "UI/OpenTasksWindowTutorial.h"
#include "UI/RightPanelBuildingProgress.h"
#include "UI/TaskInfoPanel.h"
#include "UI/RightPanelCardView.h"
#include "UI/Widgets/Button.h"
#include "UI/RightPanelSlot.h"
#include "UI/TasksButton.h"
#include "UI/StoreHouseUI.h"

#include <gtest/gtest.h>

#include <functional>

namespace Hearthly::Merge::Ui
{
namespace
{

using Testing::StoryUiWorld;

// --- the dialog window ---------------------------------------------------------------------------

TEST(DialogWindowTest, EachTapShowsTheNextPhraseAndTheLastOneFinishesTheDialog)
{
    StoryUiWorld w;
    auto& dialog = w.AddDialog("Intro", 3);
    // Marked before Begin, so the dialog is already up when Begin returns, with no Step in
    // between.
    dialog.IsFirstTask = true;
    w.Begin();
    ASSERT_TRUE(w.Dialog->IsOpen());
    EXPECT_FALSE(w.Ui->IsHudShown()) << "the HUD hides while a dialog is up";
    EXPECT_EQ(w.Dialog->PhraseIndex(), 0);
    EXPECT_EQ(w.Dialog->SpeakerText(), "Sheriff");
    EXPECT_FALSE(w.Dialog->IsSpeakerOnRight());
    EXPECT_EQ(w.Dialog->Line1Text(), "Line 0");

    // The cast is unchecked; it holds because "Intro" was added with AddDialog. The phrase flags
    // belong to the dialog's model, not to the base task.
    auto& model = static_cast<DialogModel&>(w.Model("Intro"));
    w.Press(DialogWindow::NextName);
    // A tap completes the phrase that was on screen and then shows the next: phrase 0 is flagged
    // while the speaker is already that of phrase 1, the dog on the right.
    EXPECT_EQ(model.CompletedPhrases(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(w.Dialog->SpeakerText(), "Dog");
    EXPECT_TRUE(w.Dialog->IsSpeakerOnRight());
    w.Press(DialogWindow::NextName);
    EXPECT_EQ(model.CompletedPhrases(), (std::vector<bool>{true, true, false}));
    EXPECT_TRUE(w.Dialog->IsOpen());
    // The third tap finds no phrase after it, so the same press finishes the task, closes the
    // window and brings the HUD back, all without a Step.
    w.Press(DialogWindow::NextName);
    EXPECT_TRUE(model.IsDone());
    EXPECT_FALSE(w.Dialog->IsOpen());
    EXPECT_TRUE(w.Ui->IsHudShown());
    // A tap on a window on its way out does nothing.
    w.Dialog->SkipPhrase();
    EXPECT_TRUE(model.IsDone());
}

// Skip completes all the phrases left in the current dialog at once, where a tap completes one.
// The follow-up dialog must still start untouched.
TEST(DialogWindowTest, SkipFinishesTheDialogAndTheNextDialogFollows)
{
    StoryUiWorld w;
    auto& first = w.AddDialog("First", 3);
    first.IsFirstTask = true;
    auto& second = w.AddDialog("Second", 1);
    // "Second" is not a first task; this link is what opens it, once "First" is done.
    first.AddNextOpenTask(&second);
    w.Begin();
    w.Press(DialogWindow::SkipName);
    EXPECT_TRUE(w.Model("First").IsDone());
    EXPECT_FALSE(w.Model("Second").IsDone()) << "finishing one dialog never finishes the next";
    ASSERT_TRUE(w.Dialog->IsOpen());
    // The same window now serves the second dialog and has gone back to phrase 0, whatever phrase
    // the first one was left at.
    EXPECT_EQ(w.Dialog->ActiveDialog(), &w.Model("Second"));
    EXPECT_EQ(w.Dialog->PhraseIndex(), 0);
    // "Second" has a single phrase, so one tap finishes it and, with no dialog behind it, the
    // window closes.
    w.Press(DialogWindow::NextName);
    EXPECT_TRUE(w.Model("Second").IsDone());
    EXPECT_FALSE(w.Dialog->IsOpen());
}

// --- the strip, the rewards panel and the tasks window -----------------------------------------

class StoryStripTest : public ::testing::Test
{
  protected:
    // "Build" asks for two logs and finds one on the board, so each test of this fixture starts
    // with a task that is open but not ready. "Next" waits behind it and opens when "Build" is
    // done.
    void SetUp() override
    {
        auto& upgrade = w.AddUpgrade("Build", 2, 2);
        upgrade.IsFirstTask = true;
        auto& next = w.AddUpgrade("Next", 5, 1);
        upgrade.AddNextOpenTask(&next);
        w.World.Place({0, 0, 0}, ItemId::Log, 1);
        w.Begin();
    }

    // Adds the missing second log, which takes "Build" from 1/2 to 2/2. The board is told of the
    // change by hand, and the Step gives the interface time to redraw. The log goes to a fixed
    // cell, so a test calls this at most once, while {1, 0, 0} is still free.
    void MakeReady()
    {
        w.World.Place({1, 0, 0}, ItemId::Log, 1);
        w.World.Board.OnStateChanged();
        w.Step(100);
    }

    // Counted by the listener in the test that takes the rewards twice. GoogleTest builds a new
    // fixture for each test, so it starts at 0 there.
    int RewardsTakenCount = 0;
    StoryUiWorld w;
};

TEST_F(StoryStripTest, ACardShowsTheProgressAndFindUntilTheTaskIsReady)
{
    // The comparison is by address: the strip must hold the story's own model of "Build", and no
    // card for "Next", which is not open yet.
    ASSERT_EQ(w.Strip->CardTasks(), (std::vector<BaseTaskModel*>{&w.Model("Build")}));
    // Parts of a card are found by position: "tasks.card.", the card's index from 0, then the
    // part. Here slot0 is the picture of the first thing asked for.
    auto* slot = w.Ui->Canvas().FindByName<RightPanelSlot>("tasks.card.0.slot0");
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->CountText(), "1/2");
    EXPECT_TRUE(w.Ui->Canvas().FindByName("tasks.card.0.find")->Visible);
    EXPECT_FALSE(w.Ui->Canvas().FindByName("tasks.card.0.complete")->Visible);
    EXPECT_EQ(w.Ui->ButtonBar().TasksButton().TasksCount(), 1);

    MakeReady();
    // The slot is looked up again by name, so the check does not depend on the earlier pointer
    // living through the redraw.
    EXPECT_EQ(w.Ui->Canvas().FindByName<RightPanelSlot>("tasks.card.0.slot0")->CountText(), "2/2");
    EXPECT_FALSE(w.Ui->Canvas().FindByName("tasks.card.0.find")->Visible);
    EXPECT_TRUE(w.Ui->Canvas().FindByName("tasks.card.0.complete")->Visible);
}

// The info buttons of a card, on the strip and in the tasks window, open the merge chain of what
// the task asks for; with nothing asked that has a chain, there is no button.
TEST_F(StoryStripTest, CardInfoButtonsShowTheMergeChainOfTheAskedItem)
{
    Widget* info = w.Ui->Canvas().FindByName("tasks.card.0.info");
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(info->IsVisibleInTree());
    w.Press("tasks.card.0.info");
    // The chain is part of the item panel, so that panel must be the one up, with its chain
    // section visible.
    ASSERT_EQ(w.Ui->PanelUp(), &w.Ui->ItemInfo());
    EXPECT_TRUE(w.Ui->ItemInfo().MergeChain().Visible);
    EXPECT_EQ(w.Ui->ItemInfo().MergeChain().NameText(), "Wood");
    w.Ui->ItemInfo().Hide();

    w.Press(TasksButton::ButtonName);
    ASSERT_TRUE(w.Window->Elements()[0]->IsInfoShown());
    w.Press("taskswindow.item.0.info");
    EXPECT_FALSE(w.Window->IsOpen()) << "the chain is seen without the window over it";
    EXPECT_TRUE(w.Ui->ItemInfo().MergeChain().Visible);
}

// The task-info panel shows one task as the tasks window does; its execute button executes the
// task once and takes the panel down; forgotten, it keeps no task.
TEST_F(StoryStripTest, TheTaskInfoPanelShowsATaskAndExecutesIt)
{
    Platform::AsyncScope scope(&w.World.Log);
    auto& info = w.Ui->Canvas().Add<TaskInfoPanel>(
        w.Tweens, *w.Ui, w.Selection,
        TaskWindowItem::Services{*w.System, &w.Find, *w.Ui, w.Progress, w.Sprites, w.World.Content().Texts, scope});
    // The test adds its own panel to the canvas and registers it as a window before the first Init
    // and Show.
    w.Ui->RegisterWindow(info);
    info.Init(w.Model("Build"));
    info.Show();
    w.Step(600);
    EXPECT_EQ(info.Task(), &w.Model("Build"));
    EXPECT_TRUE(info.Item().IsFindShown());
    EXPECT_FALSE(info.Item().IsExecuteShown());

    MakeReady();
    // Init is called again for the same task once it is ready; the execute button is checked only
    // after that.
    info.Init(w.Model("Build"));
    EXPECT_TRUE(info.Item().IsExecuteShown());
    // Cards of this panel are named "taskinfo.item.", those of the tasks window
    // "taskswindow.item.", so a press by name reaches the right one.
    w.Press("taskinfo.item.0.execute");
    EXPECT_TRUE(w.Model("Build").IsExecuted());
    EXPECT_FALSE(info.IsOpen());

    // The panel is already closed here, yet it may still point at the task; Forget is the call
    // that must clear the pointer.
    info.Forget();
    EXPECT_EQ(info.Task(), nullptr);
}

// Once the configured task opens, each opening of the tasks window points the arrow at that task's
// find button, until the button is pressed.
TEST_F(StoryStripTest, TheTasksWindowArrowPointsAtTheConfiguredTasksFindButtonUntilItIsPressed)
{
    // The tutorial is set to "Next", which is still waiting behind "Build", so the first opening
    // of the window comes too early for the arrow.
    OpenTasksWindowTutorial tutorial(*w.System, *w.Window, "Next");
    tutorial.Start();
    w.Window->Show();
    EXPECT_FALSE(tutorial.IsArrowShown()) << "not before the task opens";
    w.Window->Hide();

    // Opens the task directly, without finishing "Build". This arms the tutorial, but the arrow
    // appears only with the next Show of the window.
    w.Model("Next").SetIsOpen(true);
    EXPECT_TRUE(tutorial.IsArmed());
    w.Window->Show();
    ASSERT_TRUE(tutorial.IsArrowShown());
    TaskWindowItem* card = nullptr;
    // "Build" is listed too, so the card is picked by its task and not by an assumed position.
    for (TaskWindowItem* item : w.Window->Elements())
    {
        if (item->Task() == &w.Model("Next"))
        {
            card = item;
        }
    }
    ASSERT_NE(card, nullptr);
    // The search starts at the find button, so it succeeds only if the arrow hangs under that very
    // button and not under another card's.
    EXPECT_NE(card->FindButton().FindByName(OpenTasksWindowTutorial::ArrowName), nullptr);

    card->FindButton().Clicked.Raise();
    EXPECT_FALSE(tutorial.IsArrowShown());
    w.Window->Hide();
    w.Window->Show();
    // A press removes the arrow for the current opening only; the tutorial stays armed.
    EXPECT_TRUE(tutorial.IsArrowShown()) << "the next opening shows it again";
}

TEST_F(StoryStripTest, CompletingThenTakingTwicePaysOnceAndOpensTheNextTask)
{
    MakeReady();
    // The connection ends with the test body, so the lambda, which holds the fixture's address, is
    // not called while the fixture is torn down.
    Platform::ScopedConnection taken(w.System->RewardsTaken().Subscribe([this](BaseTaskModel*) { ++RewardsTakenCount; }));
    w.Press("tasks.card.0.complete");
    // Completing hands the items in and makes the task executed. It becomes done, and opens what
    // follows it, only when its rewards are taken.
    EXPECT_TRUE(w.Model("Build").IsExecuted());
    // A second press of a stale card does nothing.
    w.Strip->Update(0);
    EXPECT_FALSE(w.Ui->Canvas().FindByName("tasks.card.0.complete")->Visible);

    // The rewards panel waits AfterHandInMs after the hand-in; the extra 100 ms carry the test
    // past that moment.
    w.Step(RewardsPanel::AfterHandInMs + 100);
    ASSERT_TRUE(w.Rewards->IsOpen());
    EXPECT_EQ(w.Rewards->CaptionText(), "Task completed!");
    EXPECT_EQ(w.Rewards->RewardSprites().size(), 1u);
    w.Press(RewardsPanel::TakeName);
    // The second take calls the handler directly, as the first has already used up the panel. The
    // rewards must still be counted once.
    w.Rewards->TakeRewardsButtonClicked();
    w.Step(100);
    EXPECT_EQ(RewardsTakenCount, 1);
    EXPECT_TRUE(w.Model("Build").IsDone());
    EXPECT_TRUE(w.Model("Next").IsOpen());
    EXPECT_FALSE(w.Rewards->IsOpen());
    EXPECT_EQ(w.Strip->CardTasks(), (std::vector<BaseTaskModel*>{&w.Model("Next")}));
}

TEST_F(StoryStripTest, AFullBoardRefusesTheRewardsAndTheTaskStaysExecuted)
{
    MakeReady();
    w.Press("tasks.card.0.complete");
    w.Step(RewardsPanel::AfterHandInMs + 100);
    // Puts a stone in every empty cell of the 4 by 3 board, so the rewards have nowhere to go.
    // Cells already holding an item are skipped.
    for (int column = 0; column < 4; ++column)
    {
        for (int row = 0; row < 3; ++row)
        {
            if (w.World.CellAt({column, row, 0})->IsEmpty())
            {
                w.World.Place({column, row, 0}, ItemId::Stone, 1);
            }
        }
    }
    w.Press(RewardsPanel::TakeName);
    w.Step(100);
    // A refused take must change nothing in the task: it stays executed with its rewards untaken,
    // so the player can try again after making room.
    EXPECT_TRUE(w.Model("Build").IsExecuted());
    EXPECT_FALSE(w.Model("Build").IsRewardsTaken());
    EXPECT_FALSE(w.Model("Build").IsDone());
    // The dump names the panel that is up; here it is the game message shown for the refusal.
    EXPECT_EQ(w.Ui->DescribeForDump()["panel"], "panel.message");
}

TEST_F(StoryStripTest, ClosingTheRewardsPanelLeavesATakeCardThatPays)
{
    MakeReady();
    w.Press("tasks.card.0.complete");
    w.Step(RewardsPanel::AfterHandInMs + 100);
    ASSERT_TRUE(w.Rewards->IsOpen());
    w.Rewards->Hide();
    w.Step(100);
    // Closing without taking keeps the task among the strip's pending rewards, and its card then
    // offers a take button that pays directly, without the rewards panel.
    EXPECT_EQ(w.Strip->PendingRewards().count(&w.Model("Build")), 1u);
    ASSERT_NE(w.Ui->Canvas().FindByName("tasks.card.0.take"), nullptr);
    w.Press("tasks.card.0.take");
    w.Step(100);
    EXPECT_TRUE(w.Model("Build").IsDone());
}

TEST_F(StoryStripTest, TheTasksWindowListsTheTasksAndExecutesFromItsCard)
{
    w.Press(TasksButton::ButtonName);
    ASSERT_TRUE(w.Window->IsOpen());
    ASSERT_EQ(w.Window->Elements().size(), 1u);
    EXPECT_TRUE(w.Window->Elements()[0]->IsFindShown());
    EXPECT_FALSE(w.Window->Elements()[0]->IsExecuteShown());
    // The window is closed and opened again around the change, so the execute button is checked on
    // a freshly shown list.
    w.Window->Hide();

    MakeReady();
    w.Press(TasksButton::ButtonName);
    ASSERT_TRUE(w.Window->Elements()[0]->IsExecuteShown());
    w.Press("taskswindow.item.0.execute");
    // Executing from a card closes the window as well, so it has to be opened again below to reach
    // the take button.
    EXPECT_FALSE(w.Window->IsOpen());
    EXPECT_TRUE(w.Model("Build").IsExecuted());

    // Executed: the card takes the rewards.
    w.Step(100);
    w.Press(TasksButton::ButtonName);
    ASSERT_NE(w.Ui->Canvas().FindByName("taskswindow.item.0.take"), nullptr);
    w.Press("taskswindow.item.0.take");
    w.Step(100);
    EXPECT_TRUE(w.Model("Build").IsDone());
}

TEST_F(StoryStripTest, AfterTheTasksAreLetGoNothingOnScreenKeepsOne)
{
    MakeReady();
    w.Press("tasks.card.0.complete");
    w.Step(RewardsPanel::AfterHandInMs + 100);
    ASSERT_TRUE(w.Rewards->IsOpen());
    // Every screen drops its tasks first, and only then does the system let go of them. In the
    // other order a screen could be left pointing at a task that is gone.
    w.Dialog->Forget();
    w.Rewards->Forget();
    w.Ready->Forget();
    w.Window->Forget();
    w.Strip->Forget();
    w.System->Dispose();
    // Six seconds are enough for delayed work to fire, the strip's five-second scroll included,
    // and none of it may reach a forgotten task.
    w.Step(6000);
    EXPECT_FALSE(w.Rewards->IsOpen());
    EXPECT_TRUE(w.Strip->CardTasks().empty());
    EXPECT_TRUE(w.Window->Elements().empty());
    w.Ui->HideAllWindows();
    w.Rewards->TakeRewardsButtonClicked();
}

// --- the upgrade card's speed-up and the strip's scrolling -------------------------------------

class FakeUpgradeTimer final : public IElementWithTimer
{
  public:
    int32_t RemainUpgradeTime() const override { return Remaining; }
    int32_t SpeedupPrice() const override { return Price; }
    // Only counts the call and leaves Remaining alone, so the house goes on building and the
    // speed-up button can be pressed again.
    void Speedup() override { ++Speedups; }

    // 3725 seconds are 1 hour (3600), 2 minutes (120) and 5 seconds, which the card must show as
    // 01:02:05.
    int32_t Remaining = 3725;
    int32_t Price = 2;
    int Speedups = 0;
};

TEST(UpgradeRightPanelElementTest, ABuildingHouseShowsItsTimeAndSpeedsUpForGemsOnlyWhenTheyAreThere)
{
    StoryUiWorld w;
    auto& upgrade = w.AddUpgrade("Build", 1, 1);
    upgrade.IsFirstTask = true;
    // A build time makes the completed task go on executing instead of being executed at once. The
    // card's clock does not come from this number, which would read 01:23:20, but from the timer
    // below.
    upgrade.BuildTimeSeconds = 5000;
    FakeUpgradeTimer timer;
    // Only this upgrade's house has a timer; any other house gets null.
    w.HouseTimers = [&](HouseId house) -> IElementWithTimer* { return house == upgrade.HouseId ? &timer : nullptr; };
    w.World.Place({0, 0, 0}, ItemId::Log, 1);
    w.Begin();
    w.Press("tasks.card.0.complete");
    w.Step(100);
    ASSERT_TRUE(w.Model("Build").IsExecuting());
    auto* card = w.Ui->Canvas().FindByName<RightPanelCardView>("tasks.card.0");
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(card->IsProgressShown());
    EXPECT_EQ(card->TimerText(), "01:02:05");
    EXPECT_FALSE(card->CompleteButton().Visible);

    w.Info.AddGems(10);
    // Read after the gems are added, so the checks hold whatever amount the player started with.
    const int32_t gems = w.Info.Gems();
    w.Press("tasks.card.0.speedup");
    EXPECT_EQ(timer.Speedups, 1);
    EXPECT_EQ(w.Info.Gems(), gems - 2);

    // The player has gems - 2 left by now, so this price is 102 too high: neither the timer nor
    // the gems may change.
    timer.Price = gems + 100;
    w.Press("tasks.card.0.speedup");
    EXPECT_EQ(timer.Speedups, 1) << "without the gems nothing is sped up";
    EXPECT_EQ(w.Info.Gems(), gems - 2);
    w.Step(100);
    EXPECT_EQ(w.Ui->DescribeForDump()["panel"], "panel.message");
}

TEST(RightTasksPanelTest, ScrollsOneCardEveryFiveSecondsBackAndForth)
{
    StoryUiWorld w;
    for (int i = 0; i < 6; ++i)
    {
        w.AddUpgrade("Build" + std::to_string(i), 3, 1).IsFirstTask = true;
    }
    w.Begin();
    ASSERT_EQ(w.Strip->CardTasks().size(), 6u);
    EXPECT_FLOAT_EQ(w.Strip->ScrollPosition(), 0.0f);
    w.Step(4900);
    EXPECT_FLOAT_EQ(w.Strip->ScrollPosition(), 0.0f);
    w.Step(200);
    // Six cards leave five moves between the two ends, so one move is 1/5 of the way. At 5100 ms
    // exactly one move has been made.
    EXPECT_NEAR(w.Strip->ScrollPosition(), 0.2f, 1e-4);
    w.Step(20000);
    // At 25100 ms five moves are done, 5 x 0.2 = 1.0, the far end. The sixth, at 30000 ms, goes
    // back to 0.8.
    EXPECT_NEAR(w.Strip->ScrollPosition(), 1.0f, 1e-4);
    w.Step(5000);
    EXPECT_NEAR(w.Strip->ScrollPosition(), 0.8f, 1e-4) << "at the end it turns back";
}

// A house upgrade starting redraws the strip from its first card, even with no task event: a
// scrolled strip comes back to the front. One finishing takes a fresh list, and redraws only
// when the list changed.
TEST(RightTasksPanelTest, AHouseUpgradeStartingRedrawsTheStripAndOneFinishingOnlyAChangedList)
{
    // The houses outlive the interface that listens to them.
    Platform::ManualClock clock;
    Platform::Scheduler loop{clock};
    Platform::CapturingLog log;
    Platform::Localisation texts;
    Config::HousesConfig config;
    BuildingsService houses(config, loop, clock, texts, log);
    StoryUiWorld w;
    w.Buildings = &houses;
    for (int i = 0; i < 6; ++i)
    {
        w.AddUpgrade("Build" + std::to_string(i), 3, 1).IsFirstTask = true;
    }
    w.Begin();
    BuildingModel& sheriff = houses.Find(HouseId::SheriffHouse)->Model();
    w.Step(5200);
    ASSERT_GT(w.Strip->ScrollPosition(), 0.0f);
    // The building events are sent by hand; no upgrade runs. The story's tasks stay the same six,
    // so what moves the strip is the event alone.
    sheriff.SendBuildingStartedEvent();
    w.Step(100);
    EXPECT_FLOAT_EQ(w.Strip->ScrollPosition(), 0.0f);
    EXPECT_EQ(w.Strip->CardTasks().size(), 6u);

    w.Step(5200);
    // Scrolled away from the front once more, since a strip standing at 0 could not show whether
    // it was redrawn.
    const float scrolled = w.Strip->ScrollPosition();
    ASSERT_GT(scrolled, 0.0f);
    sheriff.SendBuildingCompletedEvent();
    w.Step(100);
    EXPECT_FLOAT_EQ(w.Strip->ScrollPosition(), scrolled) << "the same tasks: nothing is redrawn";
}

// An unpack removal comes to the front at each chest-opening step; other removals do not.
TEST(RightTasksPanelTest, AChestOpeningStepPutsTheUnpackRemovalFirst)
{
    StoryUiWorld w;
    w.AddUpgrade("Logs", 3, 1).IsFirstTask = true;
    // Both removals ask for the same two stones and differ only in their type, so the type alone
    // decides the order.
    const struct
    {
        const char* Name;
        Config::RemoveType Type;
    } removals[] = {{"Unpack", Config::RemoveType::Unpack}, {"Trash", Config::RemoveType::Trash}};
    for (const auto& r : removals)
    {
        auto& removal = w.Add<Config::RemoveTaskConfig>(r.Name);
        removal.IsFirstTask = true;
        removal.RemoveType = r.Type;
        removal.RequiredResources = {{ItemId::Stone, 2, 1}};
    }
    w.Begin();
    const auto first = [&] { return w.Strip->CardTasks().front()->Name(); };
    ASSERT_EQ(first(), "Logs");

    // The trash removal goes first: after the unpack one has moved to the front, "Logs" could no
    // longer be there to show that nothing happened.
    static_cast<RemoveTaskModel&>(w.Model("Trash")).OpenChestStep();
    w.Step(100);
    EXPECT_EQ(first(), "Logs") << "a trash removal follows no chest";
    static_cast<RemoveTaskModel&>(w.Model("Unpack")).OpenChestStep();
    w.Step(100);
    EXPECT_EQ(first(), "Unpack");
}

TEST(RightTasksPanelTest, ANewItemPutsTheTasksItServesFirstAndASaleTheRemovalsOfIt)
{
    StoryUiWorld w;
    auto& logs = w.AddUpgrade("Logs", 3, 1);
    logs.IsFirstTask = true;
    auto& stones = w.AddUpgrade("Stones", 3, 1);
    stones.IsFirstTask = true;
    // A requirement is item, count, level: three stones of level 1. It replaces the logs that
    // AddUpgrade asks for.
    stones.RequiredResources = {{ItemId::Stone, 3, 1}};
    auto& sell = w.Add<Config::RemoveTaskConfig>("SellStone");
    sell.IsFirstTask = true;
    sell.RequiredResources = {{ItemId::Stone, 2, 1}};
    w.Begin();
    const auto names = [&]
    {
        std::vector<std::string> order;
        for (const BaseTaskModel* task : w.Strip->CardTasks())
        {
            order.push_back(task->Name());
        }
        return order;
    };
    const auto before = names();
    ASSERT_EQ(before.size(), 3u);

    // Creating the item is enough to reorder the strip; it is not on the board yet. "SellStone"
    // asks for stones as well, but a new item favours the upgrade.
    auto stone = w.World.Factories.CellItems.CreateCellItem(ItemId::Stone, 1);
    w.Step(100);
    EXPECT_EQ(names().front(), "Stones") << "the upgrade that needs stones comes first";

    // The stone goes on the board before it is sold, and the sale then favours the removal over
    // the upgrade.
    w.World.Place({0, 0, 0}, stone);
    w.Selling.SellItem(stone, 1);
    w.Step(100);
    EXPECT_EQ(names().front(), "SellStone") << "selling a stone puts its removal first";

    // An item no task asks for changes nothing.
    const auto now = names();
    w.World.Factories.CellItems.CreateCellItem(ItemId::Apple, 1);
    w.Step(100);
    // The whole order is compared, not just the first card, so a quiet swap further back would
    // fail too.
    EXPECT_EQ(names(), now);
}

// An item taken off the board puts the removals of it first, and so does an unlocked cell for the
// removals of locks; a removal nobody asks for redraws nothing.
TEST(RightTasksPanelTest, AnItemTakenOffTheBoardOrAnUnlockedCellPutsItsRemovalsFirst)
{
    StoryUiWorld w;
    auto& logs = w.Add<Config::RemoveTaskConfig>("RemoveLogs");
    logs.IsFirstTask = true;
    logs.RequiredResources = {{ItemId::Log, 2, 2}};
    auto& locks = w.Add<Config::RemoveTaskConfig>("UnlockCells");
    locks.IsFirstTask = true;
    locks.RequiredResources = {{ItemId::LockedCellMarker, 1, 0}};
    auto& stones = w.AddUpgrade("Stones", 3, 1);
    stones.IsFirstTask = true;
    stones.RequiredResources = {{ItemId::Stone, 3, 1}};
    w.Begin();
    const auto names = [&]
    {
        std::vector<std::string> order;
        for (const BaseTaskModel* task : w.Strip->CardTasks())
        {
            order.push_back(task->Name());
        }
        return order;
    };
    ASSERT_EQ(names().size(), 3u);
    // If this removal were first from the start, the check after the unlock would prove nothing.
    ASSERT_NE(names().front(), "UnlockCells");

    // Raises the unlock notice by hand; no cell of the board is unlocked.
    w.CellsUnlocking.OnCellUnlocked();
    w.Step(100);
    EXPECT_EQ(names().front(), "UnlockCells");

    // Level 2 is the level that "RemoveLogs" asks for, so taking this log off the board counts for
    // it.
    auto log = w.World.Factories.CellItems.CreateCellItem(ItemId::Log, 2);
    w.World.Place({0, 0, 0}, log);
    w.Step(100);
    w.World.Board.RemoveItemFromGrid(log);
    w.Step(100);
    EXPECT_EQ(names().front(), "RemoveLogs");

    // A log of another level is no removal of these.
    w.CellsUnlocking.OnCellUnlocked();
    w.Step(100);
    auto other = w.World.Factories.CellItems.CreateCellItem(ItemId::Log, 3);
    w.World.Place({1, 0, 0}, other);
    w.Step(100);
    w.World.Board.RemoveItemFromGrid(other);
    w.Step(100);
    EXPECT_EQ(names().front(), "UnlockCells");
}

// The building-progress arrow follows the last task opened: shown for the configured one only.
TEST(RightTasksPanelTest, TheBuildingProgressArrowShowsWhileTheConfiguredTaskIsTheLastOpened)
{
    StoryUiWorld w;
    w.AddUpgrade("Build", 3, 1);
    w.AddUpgrade("Other", 2, 1);
    auto& first = w.AddUpgrade("First", 1, 0);
    first.IsFirstTask = true;
    w.Begin();
    // A bare widget serves as the arrow; the progress object only has to show and hide it.
    auto& arrow = w.Ui->Hud().Add<Widget>("tasks.buildingarrow");
    RightPanelBuildingProgress progress(*w.System, arrow, "Build");
    progress.Start();
    EXPECT_FALSE(progress.IsArrowShown());

    w.Model("Build").SetIsOpen(true);
    EXPECT_TRUE(progress.IsArrowShown());
    // "Build" is still open here, but it is no longer the last task opened, and that is enough to
    // hide the arrow.
    w.Model("Other").SetIsOpen(true);
    EXPECT_FALSE(progress.IsArrowShown());

    RightPanelBuildingProgress none(*w.System, arrow, "");
    none.Start();
    w.Model("First").SetDone(0);
    w.Step(100);
    EXPECT_FALSE(none.IsArrowShown());
}

TEST(RightTasksPanelTest, TheStripHidesWithNothingToShowOrOnlyAnAchievement)
{
    StoryUiWorld w;
    auto& achievement = w.Add<Config::AchievementTaskConfig>("Level");
    achievement.IsFirstTask = true;
    achievement.RequiredLevel = 5;
    w.Begin();
    // The achievement is an open task, yet it gets no card here, and without cards the strip stays
    // closed.
    EXPECT_FALSE(w.Strip->IsOpen());
    EXPECT_TRUE(w.Strip->CardTasks().empty());
}

} // namespace
} // namespace Hearthly::Merge::Ui

namespace Hearthly::Merge::Ui
{
namespace
{

using Testing::StoryUiWorld;

TEST(RightTasksPanelTest, TheStorageTutorialGetsOneCardWithItsPictureAndNoButtons)
{
    StoryUiWorld w;
    auto& storage = w.Add<Config::StorageTutorialTaskConfig>("Store");
    storage.IsFirstTask = true;
    storage.RequiredResources = {{ItemId::Log, 1, 1}};
    w.World.Place({0, 0, 0}, ItemId::Log, 1);
    w.Begin();
    ASSERT_EQ(w.Strip->CardTasks(), (std::vector<BaseTaskModel*>{&w.Model("Store")}));
    auto* slot = w.Ui->Canvas().FindByName<RightPanelSlot>("tasks.card.0.slot0");
    ASSERT_NE(slot, nullptr);
    EXPECT_TRUE(slot->Visible);
    EXPECT_EQ(slot->Id(), ItemId::Log);
    EXPECT_EQ(slot->CountText(), "") << "no progress on this card";
    // The three buttons exist on the card and are merely hidden, so they are looked up and tested
    // for visibility, not for absence.
    for (const char* button : {"tasks.card.0.find", "tasks.card.0.complete", "tasks.card.0.take"})
    {
        EXPECT_FALSE(w.Ui->Canvas().FindByName(button)->Visible) << button;
    }
    // Updates run during this Step, and they must not turn the find button back on as they would
    // for an ordinary task.
    w.Step(100);
    EXPECT_FALSE(w.Ui->Canvas().FindByName("tasks.card.0.find")->Visible) << "and none comes back";
}

} // namespace
} // namespace Hearthly::Merge::Ui

namespace Hearthly::Merge::Ui
{
namespace
{

using Testing::StoryUiWorld;

// A removal shows the item, an arrow and its kind's picture; a produce-with task its source, an
// arrow and the result; an achievement its level on a badge.
TEST(TasksWindowCardTest, EachKindShowsItsOwnPictures)
{
    StoryUiWorld w;
    // Sets the sale picture to a known name before the cards are built, so KindIcon can be
    // compared with it below.
    w.World.Content().RemoveTypes._saleSprite = "IconSale";
    auto& sell = w.Add<Config::RemoveTaskConfig>("Sell");
    sell.IsFirstTask = true;
    sell.RequiredResources = {{ItemId::Log, 2, 1}};
    sell.RemoveType = Config::RemoveType::Sale;
    auto& make = w.Add<Config::DoItWithTaskConfig>("Make");
    make.IsFirstTask = true;
    make.FromResource = ItemId::AppleTree;
    make.FromResourceLevel = 1;
    make.RequiredResourceId = ItemId::Apple;
    make.RequiredResourceLevel = 1;
    make.RequiredResourcesCount = 3;
    auto& level = w.Add<Config::AchievementTaskConfig>("Level");
    level.IsFirstTask = true;
    level.RequiredLevel = 4;
    w.Begin();
    w.Press(TasksButton::ButtonName);
    ASSERT_TRUE(w.Window->IsOpen());
    const TaskWindowItem* removal = nullptr;
    const TaskWindowItem* produce = nullptr;
    const TaskWindowItem* achievement = nullptr;
    std::vector<std::string> names;
    // Sorts the listed cards by task name; whatever is neither "Sell" nor "Make" is taken for the
    // achievement, the only other task here.
    for (const TaskWindowItem* item : w.Window->Elements())
    {
        const std::string& name = item->Task()->Name();
        names.push_back(name);
        (name == "Sell" ? removal : name == "Make" ? produce : achievement) = item;
    }
    ASSERT_NE(removal, nullptr);
    ASSERT_NE(achievement, nullptr);
    // The produce-with card on its own (the window lists it once its task opens).
    Platform::AsyncScope scope;
    // The index 7 and the prefix "test.item." keep this card's widget names apart from those of
    // the cards in the window.
    auto& made = w.Ui->Canvas().Add<TaskWindowItem>(
        7, TaskWindowItem::Services{*w.System, &w.Find, *w.Ui, w.Progress, w.Sprites, w.World.Content().Texts, scope},
        "test.item.");
    made.Init(w.Model("Make"));
    // From here on the checks look at this card, whether or not the loop found one for "Make" in
    // the window.
    produce = &made;

    EXPECT_TRUE(removal->IsArrowShown());
    EXPECT_EQ(removal->KindIcon(), "IconSale");
    EXPECT_EQ(removal->LevelBadgeText(), "");

    EXPECT_TRUE(produce->IsArrowShown());
    EXPECT_EQ(produce->KindIcon(), "");
    // Slot names are built from the card's own name, so the lookup cannot land on another card.
    // Slot 0 is the source, slot 1 the result.
    const auto* source = w.Ui->Canvas().FindByName<RightPanelSlot>(produce->Name() + ".slot0");
    const auto* result = w.Ui->Canvas().FindByName<RightPanelSlot>(produce->Name() + ".slot1");
    ASSERT_NE(source, nullptr);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(source->Id(), ItemId::AppleTree);
    EXPECT_EQ(source->CountText(), "");
    EXPECT_EQ(result->Id(), ItemId::Apple);
    // Three apples are asked for and none is on the board. The progress stands on the result; the
    // source carries no count.
    EXPECT_EQ(result->CountText(), "0/3");

    EXPECT_FALSE(achievement->IsArrowShown());
    EXPECT_EQ(achievement->LevelBadgeText(), "4");
}

} // namespace
} // namespace Hearthly::Merge::Ui

