/*
 * Tests what the tutorial shows the player: the moving hand, the markers, the arrows on interface
 * buttons, the blocked HUD and the longer storage and cooking scripts. The view watches the
 * tutorial state, the board and a fake interface, and stages a step through work posted on the
 * loop, so a test changes something, advances the clock and then looks. Steps are either set by
 * hand or opened through the tasks system. Much of the checking concerns waits: they must not pile
 * up, outlive their step or outlive the view.
 */
#include "Support/StoryWorld.h"

#include "Config/CookTutorialTaskConfig.h"
#include "Config/DoItTaskConfig.h"
#include "Config/RecipesConfig.h"
#include "Config/StorageTutorialTaskConfig.h"
#include "Config/TutorialConfig.h"
#include "GameModel/ICellItem.h"
#include "Platform/NullRenderer.h"
#include "Platform/OrthoCamera.h"
#include "SelectionManager/SelectionManager.h"
#include "TaskModel/TaskModel.h"
#include "Tutorial/ITutorialInterface.h"
#include "Tutorial/TutorialHand.h"
#include "Tutorial/TutorialView.h"
#include "TutorialSelection/TutorialSelectionPool.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace Hearthly::Merge;
using namespace Hearthly::Merge::Testing;
namespace Platform = Hearthly::Platform;

namespace
{

// The interface as the scripts see it: windows opened and closed by the test.
class FakeInterface final : public ITutorialInterface
{
public:
    void RevealStorageButton() override { StorageRevealed = true; }
    void RevealPotButton() override { PotRevealed = true; }
    bool IsAnyWindowOpen() const override { return AnyOpen; }
    bool IsStorageIntroOpen() const override { return IntroOpen; }
    bool IsStorageWindowOpen() const override { return StorageOpen; }
    bool IsRecipesWindowOpen() const override { return RecipesOpen; }
    void KeepStorageWindowOpen(bool keep) override { KeptOpen = keep; }
    void ShowMoveToStorage(ItemId, ItemId) override { Page = "to"; }
    void ShowMoveFromStorage(ItemId, ItemId) override { Page = "from"; }
    // An empty page stands for a hidden panel, so the tests can tell the last page shown from no
    // page.
    void HideStoragePanel() override { Page.clear(); }
    void ShowTaskInfo(const BaseTaskModel&) override { ++TaskInfoShown; }
    void ShowMergeChain(ItemId, int32_t) override {}
    void HideMergeChain() override {}
    void HideRightPanel() override {}
    void ShowTasksWindow() override { ++TasksWindowShown; }
    // Keeps just the latest call. The tests therefore see the current block and the names let
    // through, not how often they were sent.
    void BlockUi(bool isBlocked, const std::vector<std::string>& allowed) override
    {
        Blocked = isBlocked;
        Allowed = allowed;
    }
    std::string StorageButtonName() const override { return "hud.storage"; }
    std::string PotButtonName() const override { return "hud.pot"; }
    std::string TasksButtonName() const override { return "hud.tasks"; }
    std::string TasksPanelName() const override { return "tasks"; }
    std::string StorageCloseName() const override { return "storage.close"; }
    std::string StorageSlotName(ItemId, int32_t) const override { return "storage.slot.0"; }
    // The recipe's result is part of the name, so an arrow target such as
    // recipes.PopCorn/recipes.cook also tells which recipe was chosen.
    std::string RecipeCookName(ItemId result) const override { return "recipes." + ItemIdToName(result) + "/recipes.cook"; }
    std::string ExecuteButtonName() const override { return "taskready.execute"; }
    std::string TakeRewardsButtonName() const override { return "rewards.take"; }
    // Every control gets the same rectangle, so an arrow target is told apart by its name and not
    // by its place.
    std::optional<Platform::RectF> ControlRect(std::string_view) const override { return Platform::RectF{10, 10, 60, 60}; }

    // The tests set the window states IntroOpen, StorageOpen and RecipesOpen to play the part of
    // the player. The revealed and kept-open flags go the other way and record what was asked of
    // the interface.
    bool StorageRevealed = false, PotRevealed = false, AnyOpen = true, IntroOpen = false, StorageOpen = false,
         RecipesOpen = false, KeptOpen = false;
    std::string Page;
    int TaskInfoShown = 0, TasksWindowShown = 0;
    bool Blocked = false;
    std::vector<std::string> Allowed;
};

// A tutorial view over a story world; steps come from the tasks system or are set by hand.
class TutorialViewTest : public ::testing::Test
{
protected:
    TutorialViewTest() { Story.World.AddCells(5, 4); }

    // The view is shown before it is returned, but the staging still waits for the loop: callers
    // advance the clock before they look at the hand.
    std::unique_ptr<TutorialView> MakeView()
    {
        TutorialView::Services services{Story.TutorialState, Story.World.Board, Config, Markers, Selection,
                                        Story.Storehouse, Story.Store, Story.World.Loop, Story.World.Log};
        services.Interface = &Ui;
        services.Recipes = &Recipes;
        auto view = std::make_unique<TutorialView>(services);
        view->Show();
        return view;
    }

    // A step set by hand, without the tasks system.
    void Activate(Config::DoItTaskConfig& record)
    {
        record.IsTutorial = true;
        // A level 3 log is not placed by any test here, so the requirement stays unmet and the
        // step lasts until the test ends it.
        record.RequiredResources = {{ItemId::Log, 1, 3}};
        TaskModelServices services;
        services.Store = &Story.Store;
        services.Scheduler = &Story.World.Loop;
        services.Log = &Story.World.Log;
        // Models are kept for the whole test because the tutorial state holds only a plain
        // pointer. Setting a new step leaves the earlier model alive.
        Models.push_back(std::make_unique<TaskModel>(services));
        Models.back()->Init(record);
        Story.TutorialState.SetActiveTutorialTask(Models.back().get());
    }

    void Advance(int64_t ms) { Story.World.Loop.AdvanceBy(ms); }

    StoryWorld Story;
    // The member has the same name as the namespace. That works because a name in front of :: is
    // looked up only among namespaces, types and templates, so the qualified types below still
    // resolve.
    Config::TutorialConfig Config;
    TutorialSelectionPool Markers;
    SelectionManager Selection;
    FakeInterface Ui;
    Config::RecipesConfig Recipes;
    // Declared last and so destroyed first, before the story whose store, loop and log the models
    // use.
    std::vector<std::unique_ptr<TaskModel>> Models;
};

TEST(TutorialHandTest, NoSpeedOrNoDistanceStandsStillWithoutDividingByZero)
{
    struct Case
    {
        float Speed;
        Platform::Vector3 To;
        bool Moving;
        int64_t PassMs;
    };
    // A pass lasts distance divided by speed. From the origin to {3, 4} is 5 units, which at speed
    // 2 takes 2.5 s, or 2500 ms. A tiny speed would give an enormous time, so the pass is capped
    // at 3600000 ms. A speed of zero or less, or no distance, means no movement and a pass of 0.
    const Case cases[] = {
        {0.0f, {3, 4, 0}, false, 0},   {-2.0f, {3, 4, 0}, false, 0}, {2.0f, {0, 0, 0}, false, 0},
        {0.0f, {0, 0, 0}, false, 0},   {2.0f, {3, 4, 0}, true, 2500}, {1e-30f, {3, 4, 0}, true, 3600000},
    };
    for (const Case& c : cases)
    {
        TutorialHand hand;
        hand.Move({0, 0, 0}, {0, 0, 0}, {1, 1, 0}, c.To, c.Speed, 1000);
        EXPECT_TRUE(hand.IsVisible());
        EXPECT_EQ(hand.IsMoving(), c.Moving) << "speed " << c.Speed;
        EXPECT_EQ(hand.PassMs(), c.PassMs) << "speed " << c.Speed;
        // The movement began at 1000, so this is 4000 ms into it and past the end of the 2500 ms
        // pass.
        const auto at = hand.PositionAt(5000);
        EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y));
        if (!c.Moving)
        {
            // A hand that cannot move stands at the target, not at the start, so it still points
            // at something useful.
            EXPECT_FLOAT_EQ(at.x, c.To.x);
            EXPECT_FLOAT_EQ(at.y, c.To.y);
        }
    }
    TutorialHand hand;
    // Four units at speed 2 make a pass of 2000 ms beginning at time 0. After 1000 ms the hand is
    // at 2, and at 2000 ms the next pass begins at 0.
    hand.Move({0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {4, 0, 0}, 2.0f, 0);
    EXPECT_FLOAT_EQ(hand.PositionAt(1000).x, 2.0f) << "halfway after half the pass";
    EXPECT_FLOAT_EQ(hand.PositionAt(2000).x, 0.0f) << "and from the start again";
}

TEST_F(TutorialViewTest, AMergeStepMovesTheHandFromTheThirdItemOntoThePair)
{
    Story.World.Place({0, 0}, ItemId::Log, 2);
    Story.World.Place({1, 0}, ItemId::Log, 2);
    // The first two logs are neighbours and form the pair. This one stands apart, so it is the one
    // the hand should carry.
    Story.World.Place({4, 3}, ItemId::Log, 2);
    Config::DoItTaskConfig record;
    record.Name = "Merge";
    record.Tutorial.TutorialAction = Config::TutorialActions::Merge;
    record.Tutorial.TaskInfoType = Config::TutorialTaskInfoTypes::ShowTask;
    record.Tutorial.TutorialElements = {{ItemId::Log, 2}};
    Activate(record);
    auto view = MakeView();
    // Lets the staging run; the hand is set up from the loop and not when the view is made.
    Advance(200);
    const TutorialHand& hand = view->Hand();
    ASSERT_TRUE(hand.IsVisible());
    EXPECT_EQ(hand.CurrentGesture(), TutorialHand::Gesture::Merge);
    EXPECT_EQ(hand.FromCell().x, 4);
    EXPECT_EQ(hand.FromCell().y, 3);
    // The target is the second log of the pair in board order, {1, 0} rather than {0, 0}.
    EXPECT_EQ(hand.ToCell().x, 1);
    EXPECT_EQ(hand.ToCell().y, 0);
    EXPECT_EQ(view->Markers().size(), 2u);
    EXPECT_EQ(Ui.TaskInfoShown, 1);
    // The projection returns world coordinates unchanged, so the dump needs no camera.
    const auto dump = view->DescribeForDump([](Platform::Vector3 w) { return Platform::Vector2{w.x, w.y}; });
    EXPECT_EQ(dump["hand"]["action"], "merge");
    EXPECT_EQ(dump["hand"]["to"]["cell"], nlohmann::ordered_json({1, 0}));

    // Only the pair left: a board change shows no movement, the step's hand stays as it was.
    Story.World.Board.ClearCell({4, 3});
    // Two logs cannot make a merge of three, so there is no new movement to show, and the two
    // markers have to stay.
    Advance(200);
    EXPECT_EQ(view->Markers().size(), 2u);
    Platform::NullRenderer renderer;
    Platform::OrthoCamera camera(540, 960);
    // Only has to get through drawing with a renderer that shows nothing, in the state left by the
    // removed item.
    view->Draw(renderer, camera, 64.0f);
}

TEST_F(TutorialViewTest, WithoutAPairTheHandPreparesOneAndWaitsForIt)
{
    Story.World.Place({0, 0}, ItemId::Log, 2);
    // None of the three logs touches another, so there is no pair to merge onto and the hand has
    // to show how to make one.
    Story.World.Place({2, 2}, ItemId::Log, 2);
    Story.World.Place({4, 0}, ItemId::Log, 2);
    Config::DoItTaskConfig record;
    record.Name = "Prepare";
    record.Tutorial.TutorialAction = Config::TutorialActions::Merge;
    record.Tutorial.TutorialElements = {{ItemId::Log, 2}};
    Activate(record);
    auto view = MakeView();
    Advance(200);
    ASSERT_TRUE(view->Hand().IsVisible());
    EXPECT_EQ(view->Hand().FromCell().x, 0) << "from the first item";
    // Taken while the hand is already waiting for a pair, so it includes that one wait.
    const size_t pending = Story.World.Loop.PendingCount();
    // Board changes that make no pair replace the wait; they do not pile up.
    for (int i = 0; i < 5; ++i)
    {
        Story.World.Board.OnStateChanged();
        Advance(150);
    }
    // Five board changes went by. One wait added for each would give pending + 5, while replacing
    // the old one keeps the number within one.
    EXPECT_LE(Story.World.Loop.PendingCount(), pending + 1);
    // The player makes a pair: the hand now shows the merge.
    auto moved = Story.World.Board.GetCell({4, 0})->CellItem();
    // The item was fetched first, so the handle keeps it alive while it is in no cell.
    Story.World.Board.ClearCell({4, 0});
    // Next to the log at {2, 2}, so these two now form the pair and {0, 0} holds the third.
    Story.World.Place({2, 1}, moved);
    Advance(300);
    EXPECT_EQ(view->Hand().ToCell().x, 2);
    EXPECT_EQ(view->Hand().ToCell().y, 2) << "onto the second item of the pair, in board order";
    EXPECT_EQ(view->Hand().FromCell().x, 0) << "from the remaining item";
}

TEST_F(TutorialViewTest, ANewStepCancelsTheWaitsOfThePreviousOne)
{
    auto wheat = Story.World.Place({3, 3}, ItemId::Stone, 1);
    Story.World.Place({0, 0}, ItemId::Log, 2);
    Story.World.Place({1, 0}, ItemId::Log, 2);
    // All the logs for the second step are on the board from the beginning, so only the change of
    // step can bring up the merge.
    Story.World.Place({3, 0}, ItemId::Log, 2);
    Config::DoItTaskConfig tap;
    tap.Name = "Tap";
    tap.Tutorial.TutorialAction = Config::TutorialActions::SingleTap;
    tap.Tutorial.TutorialElements = {{ItemId::Stone, 1}};
    Activate(tap);
    auto view = MakeView();
    Advance(200);
    // The first step has to be fully staged, with its script waiting for the tap, or there would
    // be no old wait to cancel.
    ASSERT_EQ(view->Hand().CurrentGesture(), TutorialHand::Gesture::SingleTap);
    Config::DoItTaskConfig merge;
    merge.Name = "Merge";
    merge.Tutorial.TutorialAction = Config::TutorialActions::Merge;
    merge.Tutorial.TutorialElements = {{ItemId::Log, 2}};
    Activate(merge);
    Advance(200);
    ASSERT_EQ(view->Hand().CurrentGesture(), TutorialHand::Gesture::Merge);
    // One staging for each step: changing the step must not stage either of them twice.
    EXPECT_EQ(view->StagingsStarted(), 2);
    // The single-tap script of the first step would now hide the hand and raise the task arrow.
    Selection.Select(wheat);
    // Gives a leftover wait time to notice the selection. The hand and the empty arrow then show
    // that none is left.
    Advance(500);
    EXPECT_TRUE(view->Hand().IsVisible());
    EXPECT_TRUE(view->TaskArrowTarget().empty());
}

TEST_F(TutorialViewTest, NoActionShowsNoHandAndTheTasksArrowOpensTheWindow)
{
    Story.World.Place({0, 0}, ItemId::Log, 2);
    Config::DoItTaskConfig record;
    record.Name = "Look";
    // Without an action there is no gesture to show, even though the step's element stands on the
    // board.
    record.Tutorial.TutorialAction = Config::TutorialActions::None;
    record.Tutorial.ShowTasksButtonArrow = true;
    record.Tutorial.TutorialElements = {{ItemId::Log, 2}};
    Activate(record);
    auto view = MakeView();
    Advance(200);
    EXPECT_FALSE(view->Hand().IsVisible());
    EXPECT_TRUE(view->IsTasksButtonArrowShown());
    // One click takes the arrow away and opens the window once.
    view->TasksArrowClicked();
    EXPECT_FALSE(view->IsTasksButtonArrowShown());
    EXPECT_EQ(Ui.TasksWindowShown, 1);
}

// Steps here come from the tasks system, since the scripts act on the model: they finish it and
// rely on what it saw of the items. The helpers open the step before a view exists, so each test
// decides when the script begins.
class ScriptedTutorialTest : public TutorialViewTest
{
protected:
    // Starts a storage step for one level 2 log and returns its model. The helper places no log,
    // so a test may leave it out to see how the script waits.
    BaseTaskModel& StartStorageStep()
    {
        auto& storage = Story.Add<Config::StorageTutorialTaskConfig>("Storage");
        storage.IsTutorial = true;
        storage.CharacterId = ItemId::Dog;
        storage.RequiredResources = {{ItemId::Log, 1, 2}};
        storage.Rewards = {{ItemId::Coin, 1, 1}};
        auto& after = Story.Add<Config::DoItTaskConfig>("After");
        // No level 4 stone is placed, so the follow-up cannot finish and confuse the result once
        // the storage step opens it.
        after.RequiredResources = {{ItemId::Stone, 1, 4}};
        after.Rewards = {{ItemId::Coin, 1, 1}};
        StoryWorld::Link(storage, after);
        Story.Start();
        // The record is not a first task, so it is opened by hand.
        Story.Model("Storage").SetIsOpen(true);
        Advance(2000);
        return Story.Model("Storage");
    }

    // Starts a cooking step that asks for corn, with two recipes on offer of which only the second
    // uses it.
    BaseTaskModel& StartCookStep()
    {
        Config::Recipe wheatOnly;
        wheatOnly.Components = {{ItemId::Wheat, 1}};
        wheatOnly.Result = ItemId::Bread;
        Config::Recipe corn;
        corn.Components = {{ItemId::Corn, 2}};
        corn.Result = ItemId::PopCorn;
        // The recipe without corn comes first, so a script that simply took the first one would
        // point at Bread and not at PopCorn.
        Recipes._recipes = {wheatOnly, corn};
        auto& cook = Story.Add<Config::CookTutorialTaskConfig>("Cook");
        cook.IsTutorial = true;
        cook.RequiredResources = {{ItemId::Corn, 2, 1}};
        cook.Rewards = {{ItemId::Coin, 1, 1}};
        Story.Start();
        Story.Model("Cook").SetIsOpen(true);
        Advance(2000);
        return Story.Model("Cook");
    }
};

TEST_F(ScriptedTutorialTest, TheStorageTutorialFinishesByPlacingAndTakingOutTheItem)
{
    auto log = Story.World.Place({2, 2}, ItemId::Log, 2);
    BaseTaskModel& model = StartStorageStep();
    // The opened task must already be the current step, or the view made next would have nothing
    // to play.
    ASSERT_EQ(Story.TutorialState.CurrentTutorialTaskModel(), &model);
    auto view = MakeView();
    Advance(300);
    EXPECT_TRUE(Ui.StorageRevealed);
    EXPECT_EQ(Ui.Page, "to");
    ASSERT_TRUE(view->Hand().IsVisible());
    EXPECT_EQ(view->Hand().CurrentGesture(), TutorialHand::Gesture::ToStorage);
    EXPECT_EQ(view->Hand().ToCell().x, 2);

    // Plays the drag by hand: the item leaves the board and the same handle enters the storehouse.
    Story.World.Board.ClearCell({2, 2});
    Story.Storehouse.AddResource(log);
    Advance(300);
    EXPECT_FALSE(view->Hand().IsVisible());
    // With the item stored, the next thing to press is the storage button.
    EXPECT_EQ(view->InterfaceArrowTarget(), "hud.storage");
    Ui.IntroOpen = true;
    Advance(300);
    EXPECT_TRUE(view->InterfaceArrowTarget().empty()) << "the introduction's own button leads on";
    Ui.IntroOpen = false;
    // The introduction is closed and the window opened together. The script must then keep the
    // window open and point at the slot to take the item from.
    Ui.StorageOpen = true;
    Advance(300);
    EXPECT_TRUE(Ui.KeptOpen);
    EXPECT_EQ(Ui.Page, "from");
    EXPECT_EQ(view->InterfaceArrowTarget(), "storage.slot.0");
    EXPECT_FALSE(Story.Store.HasKey(TutorialView::StorageTutorialCompletedKey)) << "not before the script ends";

    // The way back uses the same handle again, so the model can recognise the item that went in.
    Story.Storehouse.RemoveResource(log);
    Story.World.Place({2, 2}, log);
    Advance(300);
    EXPECT_FALSE(Ui.KeptOpen);
    // The window is no longer held open, but the script is not over: the player still has to close
    // it, so the task is not done yet.
    EXPECT_EQ(view->InterfaceArrowTarget(), "storage.close");
    EXPECT_FALSE(model.IsDone());
    // Closing the window is the last step. Only now is the completed key written and the task
    // finished.
    Ui.StorageOpen = false;
    Advance(300);
    EXPECT_TRUE(Story.Store.HasKey(TutorialView::StorageTutorialCompletedKey));
    EXPECT_TRUE(model.IsDone());
    EXPECT_FALSE(view->IsStorageTutorialInProgress());
    EXPECT_TRUE(model.CanBeExecuted()) << "the model saw the item go in and come out";
}

TEST_F(ScriptedTutorialTest, AStorageStepWithNothingToStoreWaitsOnTheClock)
{
    BaseTaskModel& model = StartStorageStep();
    auto view = MakeView();
    // A spinning wait would never give AdvanceBy back.
    Advance(10000);
    EXPECT_FALSE(view->Hand().IsVisible());
    EXPECT_TRUE(view->IsStorageTutorialInProgress());
    // After ten seconds of waiting the loop holds at most four entries, so each renewed wait takes
    // the place of the one before.
    EXPECT_LE(Story.World.Loop.PendingCount(), 4u);
    // The log turns up late, and the waiting script has to notice it and show the hand without
    // being restarted.
    Story.World.Place({1, 1}, ItemId::Log, 2);
    Advance(300);
    ASSERT_TRUE(view->Hand().IsVisible());
    EXPECT_EQ(view->Hand().ToCell().x, 1);
    EXPECT_FALSE(model.IsDone());
}

TEST_F(ScriptedTutorialTest, TheCookingKeyIsWrittenWhenTheScriptEndsAndARestartPlaysItAgain)
{
    BaseTaskModel& model = StartCookStep();
    auto view = MakeView();
    Advance(300);
    EXPECT_TRUE(Ui.PotRevealed);
    EXPECT_EQ(view->InterfaceArrowTarget(), "hud.pot");
    EXPECT_FALSE(Story.Store.HasKey(TutorialView::CookTutorialCompletedKey)) << "not when it starts";
    // The player opens the recipes, so the arrow moves from the pot to the button of the fitting
    // recipe.
    Ui.RecipesOpen = true;
    Advance(300);
    EXPECT_EQ(view->InterfaceArrowTarget(), "recipes.PopCorn/recipes.cook") << "the first recipe using corn";

    // Quitting here: a new view (the next start) plays the script again.
    view.reset();
    // The window state belongs to the fake and outlives the view, so it is closed by hand to begin
    // the second run from the same position.
    Ui.RecipesOpen = false;
    EXPECT_FALSE(Story.Store.HasKey(TutorialView::CookTutorialCompletedKey));
    view = MakeView();
    Advance(300);
    // Back at the pot, the first position: the new view does not continue where the old one
    // stopped.
    EXPECT_EQ(view->InterfaceArrowTarget(), "hud.pot");
    Ui.RecipesOpen = true;
    Advance(300);
    // Closing the recipes window ends the script whether or not anything was cooked.
    Ui.RecipesOpen = false;
    Advance(300);
    EXPECT_TRUE(Story.Store.HasKey(TutorialView::CookTutorialCompletedKey));
    EXPECT_TRUE(model.IsDone()) << "closed without cooking: still done";
    EXPECT_TRUE(view->InterfaceArrowTarget().empty());
}

TEST_F(ScriptedTutorialTest, AStepWhoseScriptHasRunBeforeIsFinishedAtOnce)
{
    // Written before the story starts, as if the script had been played to its end in an earlier
    // session.
    Story.Store.SetInt(TutorialView::StorageTutorialCompletedKey, 1);
    Story.World.Place({2, 2}, ItemId::Log, 2);
    BaseTaskModel& model = StartStorageStep();
    auto view = MakeView();
    Advance(300);
    EXPECT_TRUE(model.IsDone());
    EXPECT_FALSE(view->Hand().IsVisible());
    // The button is revealed although the script is skipped; otherwise the player would have
    // finished the step and still have no storage button.
    EXPECT_TRUE(Ui.StorageRevealed);
}

} // namespace

namespace
{

TEST_F(TutorialViewTest, AViewGoneBeforeItsStagingRunsLeavesNothingBehind)
{
    Story.World.Place({0, 0}, ItemId::Log, 2);
    Config::DoItTaskConfig record;
    record.Name = "Gone";
    record.Tutorial.TutorialAction = Config::TutorialActions::DoubleTap;
    record.Tutorial.TutorialElements = {{ItemId::Log, 2}};
    // Measured before the view and the step exist, so everything they post has to be gone again to
    // match it.
    const size_t pending = Story.World.Loop.PendingCount();
    auto view = MakeView();
    // The step is set after the view is shown, so the view posts its staging in answer to the
    // change. The loop does not run before the view is destroyed.
    Activate(record);
    view.reset();
    EXPECT_EQ(Story.World.Loop.PendingCount(), pending) << "its posted staging went with it";
    // A callback left behind would run now, against a view that no longer exists.
    Advance(1000);
    EXPECT_TRUE(Markers.Active().empty());
}

} // namespace

namespace
{

// A merge step that asks for the blocked HUD, with a pair and a third log on the board.
class BlockedStepTest : public TutorialViewTest
{
public:
    // The ways out of a step are told as lambdas on the fixture.
    using TutorialViewTest::Activate;
    using TutorialViewTest::Models;
    using TutorialViewTest::Story;

    BlockedStepTest()
    {
        Story.World.Place({0, 0}, ItemId::Log, 2);
        Story.World.Place({1, 0}, ItemId::Log, 2);
        Story.World.Place({4, 3}, ItemId::Log, 2);
        Blocking.Name = "Blocking";
        Blocking.Tutorial.TutorialAction = Config::TutorialActions::Merge;
        Blocking.Tutorial.ShowTasksButtonArrow = true;
        Blocking.Tutorial.BlockUi = true;
        Blocking.Tutorial.TutorialElements = {{ItemId::Log, 2}};
        // Copied after all the fields are filled in, so the two records differ only in the name
        // and the flag that blocks the HUD.
        Free = Blocking;
        Free.Name = "Free";
        Free.Tutorial.BlockUi = false;
    }

    Config::DoItTaskConfig Blocking;
    Config::DoItTaskConfig Free;
};

TEST_F(BlockedStepTest, TheHudIsBlockedWhileTheHandShowsLettingThroughTheStripAndTheArrowedButton)
{
    Activate(Blocking);
    auto view = MakeView();
    EXPECT_FALSE(Ui.Blocked) << "nothing before the step is staged";
    Advance(200);
    ASSERT_TRUE(view->Hand().IsVisible());
    EXPECT_TRUE(Ui.Blocked);
    EXPECT_TRUE(view->IsUiBlocked());
    // Two names are let through: the tasks strip and the button the arrow points at, because a
    // blocked button could not be pressed as the step asks.
    EXPECT_EQ(Ui.Allowed, (std::vector<std::string>{"tasks", "hud.tasks"}));
    // No projection is given here; the blocked flag has to be in the dump without one.
    const auto dump = view->DescribeForDump({});
    EXPECT_EQ(dump["blocked"], true);

    // The tasks arrow taken: the tasks button is no longer let through.
    view->TasksArrowClicked();
    // The block is brought up to date by the frame update, so the shorter list appears only after
    // this call.
    view->Update();
    EXPECT_TRUE(Ui.Blocked);
    EXPECT_EQ(Ui.Allowed, (std::vector<std::string>{"tasks"}));

    // The hand gone (the step's task is ready): unblocked at the next frame.
    Models.back()->BecameReadyToExecute.Raise(Models.back().get());
    view->Update();
    EXPECT_FALSE(Ui.Blocked);
    EXPECT_EQ(view->DescribeForDump({})["blocked"], false);
}

TEST_F(BlockedStepTest, AStepWithoutTheFlagNeverBlocks)
{
    // This record shows the same hand and arrow, so the missing flag is the only reason for the
    // HUD to stay free.
    Activate(Free);
    auto view = MakeView();
    Advance(200);
    view->Update();
    ASSERT_TRUE(view->Hand().IsVisible());
    EXPECT_FALSE(Ui.Blocked);
}

TEST_F(BlockedStepTest, EveryWayOutOfABlockedStepUnblocks)
{
    // Each case is one way to leave the step. It gets the view by reference to its owner, so that
    // a case can also destroy it.
    struct Case
    {
        const char* Name;
        std::function<void(BlockedStepTest&, std::unique_ptr<TutorialView>&)> Leave;
    };
    const Case cases[] = {
        {"the step changes to one without the flag",
         [](BlockedStepTest& t, std::unique_ptr<TutorialView>&) { t.Activate(t.Free); }},
        {"no step is left", [](BlockedStepTest& t, std::unique_ptr<TutorialView>&)
         { t.Story.TutorialState.SetActiveTutorialTask(nullptr); }},
        {"the task is done", [](BlockedStepTest& t, std::unique_ptr<TutorialView>&) { t.Models.back()->SetDone(0); }},
        {"the step is skipped", [](BlockedStepTest& t, std::unique_ptr<TutorialView>&) { t.Models.back()->Skip = true; }},
        {"the view goes with its scene", [](BlockedStepTest&, std::unique_ptr<TutorialView>& view) { view.reset(); }},
    };
    int round = 0;
    for (const Case& c : cases)
    {
        // A task's state is kept under its name: each round is a task of its own.
        Blocking.Name = "Blocking" + std::to_string(++round);
        // Every round must first reach a blocked HUD, otherwise the check after leaving would pass
        // without testing anything.
        Activate(Blocking);
        auto view = MakeView();
        Advance(200);
        ASSERT_TRUE(Ui.Blocked) << c.Name;
        c.Leave(*this, view);
        // Some ways out only change the model or the step, so the loop gets time to run what they
        // set off before the result is read.
        Advance(200);
        // One of the cases has destroyed the view, and then the unblocking must have come from its
        // destruction alone.
        if (view)
        {
            view->Update();
        }
        EXPECT_FALSE(Ui.Blocked) << c.Name;
        // The list of names has to be emptied as well, so that no old exception is left standing.
        EXPECT_TRUE(Ui.Allowed.empty()) << c.Name;
        view.reset();
        // Clears the step after the view is gone, so the next round does not begin with the model
        // of this one.
        Story.TutorialState.SetActiveTutorialTask(nullptr);
    }

    // A restart in the middle of the step: the next start's view blocks again once it stages it.
    Blocking.Name = "BlockingAfterRestart";
    Activate(Blocking);
    auto view = MakeView();
    Advance(200);
    view.reset();
    // Destroying the view unblocks the HUD even though the step itself is still the current one.
    ASSERT_FALSE(Ui.Blocked);
    // The step is not set again: the new view has to find it in the tutorial state and stage it
    // from there.
    view = MakeView();
    Advance(200);
    EXPECT_TRUE(Ui.Blocked);
}

} // namespace
