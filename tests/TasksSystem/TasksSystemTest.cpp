/*
 * Drives the tasks system through a small simulated world: a test authors task records, links
 * them, starts the story, then places items, presses execute, takes rewards and moves the clock. A
 * task runs from open through executed to done, and the tests check the guard on each step, the
 * events raised on the way and the state a restart reads back from the store. Records and links go
 * in before Start, and models are looked up by name after it. Delayed work, such as opening the
 * next task or finishing a building, is reached by advancing the loop in milliseconds.
 */
#include "Support/StoryWorld.h"

#include "GameModel/Chest.h"
#include "GameModel/ICellItem.h"
#include "TaskModel/DialogModel.h"
#include "TaskModel/DoItWithTaskModel.h"
#include "TaskModel/RemoveTaskModel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Hearthly::Merge;
using namespace Hearthly::Merge::Testing;
using ::testing::ElementsAre;

namespace
{

// A 4 x 3 board with 20 energy; tasks are authored per test.
class TasksSystemTest : public ::testing::Test
{
protected:
    // The tests use cells from {0, 0} up to {3, 2}, the far corner of this board, so a smaller one
    // would break them.
    TasksSystemTest()
    {
        Story.World.AddCells(4, 3);
        Story.World.SetEnergy(20.0f);
    }

    int Count(ITasksSystem::ModelEvent& event)
    {
        _subscriptions += event.Subscribe([this](BaseTaskModel*) { ++_counter; });
        return 0;
    }

    StoryWorld Story;
    int _counter = 0;
    Hearthly::Platform::Subscriptions _subscriptions;
};

TEST_F(TasksSystemTest, ATaskWithoutRewardsIsDoneByTheFirstPassThatFindsItExecutable)
{
    // No rewards are set here, and that lets the task go straight to done: there is nothing for
    // the player to take.
    auto& first = Story.Add<Config::AvailableTaskConfig>("First");
    first.IsFirstTask = true;
    // The fields are kind, count and level: one log of level 2, exactly what is placed below.
    first.RequiredResources = {{ItemId::Log, 1, 2}};
    auto& next = Story.Add<Config::AvailableTaskConfig>("Next");
    next.Rewards = {{ItemId::Coin, 1, 1}};
    next.RequiredResources = {{ItemId::Stone, 1, 1}};
    StoryWorld::Link(first, next);
    Story.Start();
    EXPECT_FALSE(Story.Model("First").IsDone());
    // Placing the log sets off the pass. Execution, completion and the opening of the linked task
    // must all have happened when it returns, as the clock is not moved in between.
    Story.World.Place({0, 0}, ItemId::Log, 2);
    EXPECT_TRUE(Story.Model("First").IsDone());
    EXPECT_TRUE(Story.Model("Next").IsOpen());
    // The addresses are compared, so this must be the very model the story hands out, not an equal
    // one.
    EXPECT_EQ(Story.System->GetLastCompletedTask(), &Story.Model("First"));
}

TEST_F(TasksSystemTest, ExecuteTakesBoardItemsFirstThenStoredOnesAndADoublePressDoesNothing)
{
    auto& task = Story.Add<Config::AvailableTaskConfig>("Hand");
    task.IsFirstTask = true;
    // Three logs are asked for, but the board holds one, so the other two have to come out of the
    // storehouse.
    task.RequiredResources = {{ItemId::Log, 3, 2}};
    task.Rewards = {{ItemId::Coin, 2, 1}};
    Story.Start();
    auto boardLog = Story.World.Place({0, 0}, ItemId::Log, 2);
    for (int i = 0; i < 5; ++i)
    {
        // These five logs go only into the storehouse list and occupy no cell. Being ready with
        // one log on the board therefore shows that stored items count towards the requirement.
        Story.Storehouse.Items.push_back(Story.World.Factories.CellItems.CreateCellItem(ItemId::Log, 2));
    }
    auto& model = Story.Model("Hand");
    EXPECT_EQ(Story.System->GetReadyTask(), &model);

    // Collects one entry per start event, so its size counts executions and each entry shows the
    // order in which items were taken.
    std::vector<TaskItemList> handedIn;
    auto c = Story.System->ExecutionStarted().Subscribe(
        [&](BaseTaskModel*, const TaskItemList& items) { handedIn.push_back(items); });
    EXPECT_TRUE(Story.System->Execute(model));
    EXPECT_FALSE(Story.System->Execute(model)) << "second press";
    ASSERT_EQ(handedIn.size(), 1u);
    ASSERT_EQ(handedIn[0].size(), 3u);
    // Board items lead the list. Taking from the storehouse first would still give three items but
    // put a stored log here.
    EXPECT_EQ(handedIn[0][0], boardLog);
    // Five stored logs less the two that were missing on the board leaves three.
    EXPECT_EQ(Story.Storehouse.Items.size(), 3u);
    EXPECT_TRUE(Story.World.CellAt({0, 0})->IsEmpty());
    EXPECT_TRUE(model.IsExecuted());

    int rewardsTaken = 0;
    auto r = Story.System->RewardsTaken().Subscribe([&](BaseTaskModel*) { ++rewardsTaken; });
    // Both presses are made before either result is read, so the second must be refused on its own
    // and not merely because the test waited for the first payment.
    auto first = Story.System->TakeRewards(model);
    auto second = Story.System->TakeRewards(model);
    EXPECT_TRUE(first.Result());
    EXPECT_FALSE(second.Result());
    // The refused press raises no event; otherwise a listener would react to the same reward
    // twice.
    EXPECT_EQ(rewardsTaken, 1);
    EXPECT_TRUE(model.IsDone());
}

TEST_F(TasksSystemTest, AStalePressOfATaskThatNoLongerQualifiesDoesNothing)
{
    auto& task = Story.Add<Config::AvailableTaskConfig>("Hand");
    task.IsFirstTask = true;
    task.RequiredResources = {{ItemId::Stone, 1, 1}};
    task.Rewards = {{ItemId::Coin, 1, 1}};
    Story.Start();
    Story.World.Place({1, 1}, ItemId::Stone, 1);
    auto& model = Story.Model("Hand");
    // The button would be shown as usable at this point. Clearing the cell afterwards makes that
    // answer out of date.
    EXPECT_TRUE(Story.System->CanBeExecuted(model));
    Story.World.Board.ClearCell({1, 1});
    // Execute has to check the requirement again at the moment of the press instead of relying on
    // the earlier answer.
    EXPECT_FALSE(Story.System->Execute(model));
    EXPECT_FALSE(model.IsExecuted());
    EXPECT_FALSE(Story.System->TakeRewards(model).Result()) << "not executed: nothing to pay";
}

TEST_F(TasksSystemTest, RewardsNeedRoomAndTheTaskStaysExecutedWhenRefused)
{
    auto& task = Story.Add<Config::AvailableTaskConfig>("Hand");
    task.IsFirstTask = true;
    // There are no required resources, so the task can be executed on an empty board and only the
    // payment is under test. Having rewards, it is not carried through to done by the start
    // itself.
    task.Rewards = {{ItemId::Coin, 3, 1}};
    Story.Start();
    auto& model = Story.Model("Hand");
    EXPECT_TRUE(Story.System->Execute(model));
    // Three coins need three cells and two are left, so the payment is refused as a whole.
    Story.World.FillBoardLeaving(2);
    EXPECT_FALSE(Story.System->TakeRewards(model).Result());
    // The refusal tells the player once. The task stays executed, which is what allows the payment
    // to be tried again.
    ASSERT_EQ(Story.World.Messages.size(), 1u);
    EXPECT_TRUE(model.IsExecuted());
    EXPECT_FALSE(model.IsDone());
    // Freeing one cell raises the room from two cells to three, just enough for the three coins.
    Story.World.Board.ClearCell({0, 0});
    EXPECT_TRUE(Story.System->TakeRewards(model).Result());
    EXPECT_TRUE(model.IsDone());
}

TEST_F(TasksSystemTest, ReadyTaskAndUpdatePassShareOneQualification)
{
    // This task asks for no resources, so a check of resources alone would call it ready. Being
    // closed is the only thing that holds it back.
    auto& closed = Story.Add<Config::AvailableTaskConfig>("Closed");
    closed.Rewards = {{ItemId::Coin, 1, 1}};
    auto& open = Story.Add<Config::AvailableTaskConfig>("Open");
    open.IsFirstTask = true;
    open.RequiredResources = {{ItemId::Stone, 1, 1}};
    open.Rewards = {{ItemId::Coin, 1, 1}};
    Story.Start();
    EXPECT_EQ(Story.System->GetReadyTask(), nullptr) << "a closed task is never ready";
    EXPECT_FALSE(Story.System->HasReadyTask());
    int ready = 0;
    // Subscribed after the start, so only announcements caused by the board changes below are
    // counted.
    auto c = Story.System->BecameReadyToExecute().Subscribe([&](BaseTaskModel*) { ++ready; });
    Story.World.Place({0, 0}, ItemId::Stone, 1);
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(Story.System->GetReadyTask(), &Story.Model("Open"));
    // Announced once per run even when it stops and starts being executable again.
    Story.World.Board.ClearCell({0, 0});
    // The stone is back and the task qualifies a second time, yet the count must stay at one.
    Story.World.Place({0, 0}, ItemId::Stone, 1);
    EXPECT_EQ(ready, 1);
}

TEST_F(TasksSystemTest, AutoCompleteExecutesInThePassButRewardsWait)
{
    auto& task = Story.Add<Config::AvailableTaskConfig>("Auto");
    task.IsFirstTask = true;
    // With this flag the pass presses execute for the player, but it does not take the rewards.
    // Compare the first test, where having no rewards lets the task go on to done.
    task.AutoComplete = true;
    task.RequiredResources = {{ItemId::Stone, 1, 1}};
    task.Rewards = {{ItemId::Coin, 1, 1}};
    Story.Start();
    Story.World.Place({0, 0}, ItemId::Stone, 1);
    EXPECT_TRUE(Story.Model("Auto").IsExecuted());
    EXPECT_FALSE(Story.Model("Auto").IsDone());
}

TEST_F(TasksSystemTest, GetTasksListsTheNewestOpeningFirstAndGraphOrderAfterARestart)
{
    auto& a = Story.Add<Config::AchievementTaskConfig>("A");
    a.IsFirstTask = true;
    // Level 9 keeps this achievement from finishing by itself at the start, so it can stand in the
    // list beside the other two.
    a.RequiredLevel = 9;
    a.Rewards = {{ItemId::Coin, 1, 1}};
    auto& b = Story.Add<Config::AvailableTaskConfig>("B");
    b.RequiredResources = {{ItemId::Clay, 1, 1}};
    b.Rewards = {{ItemId::Coin, 1, 1}};
    auto& c = Story.Add<Config::AvailableTaskConfig>("C");
    c.RequiredResources = {{ItemId::Clay, 1, 1}};
    c.Rewards = {{ItemId::Coin, 1, 1}};
    Story.Start();
    // Neither B nor C is a first task or linked to one, so the test opens them by hand and chooses
    // the order.
    Story.Model("C").SetIsOpen(true);
    // Gives the two openings different times. C opens first and B 10 ms later, so newest first
    // means B before C, the reverse of the order they were opened in.
    Story.World.Loop.AdvanceBy(10);
    Story.Model("B").SetIsOpen(true);
    // Reads the list afresh on each call, so the same lambda serves before and after the restart
    // without keeping model pointers across it.
    auto names = [&] {
        std::vector<std::string> out;
        for (auto* m : Story.System->GetTasks())
        {
            out.push_back(m->Name());
        }
        return out;
    };
    EXPECT_THAT(names(), ElementsAre("B", "C", "A"));
    Story.Restart();
    // The list must come out the same after the restart: B, C, A, and not A, B, C as the records
    // were added.
    EXPECT_THAT(names(), ElementsAre("B", "C", "A"));
}

TEST_F(TasksSystemTest, AchievementAcceptsALevelUpOnlyWhenOneIsDue)
{
    auto& task = Story.Add<Config::AchievementTaskConfig>("Level2");
    task.IsFirstTask = true;
    task.RequiredLevel = 2;
    task.Rewards = {{ItemId::Coin, 1, 1}};
    // The level is set before the start, so the achievement is already met when its task is first
    // set up.
    Story.World.Stats.SetPlayerLevel(2);
    Story.Start();
    auto& model = Story.Model("Level2");
    EXPECT_TRUE(model.IsDone()) << "a fresh first task at the level finishes by itself";

    // A second world of its own, so the level and the finished task above cannot affect the case
    // where the level is reached later.
    StoryWorld other;
    other.World.AddCells(3, 3);
    auto& reach = other.Add<Config::AchievementTaskConfig>("Level3");
    reach.IsFirstTask = true;
    reach.RequiredLevel = 3;
    reach.Rewards = {{ItemId::Coin, 1, 1}};
    // Level 1 is below the required 3, which keeps the task from finishing during the start.
    other.World.Stats.SetPlayerLevel(1);
    other.Start();
    auto& waiting = other.Model("Level3");
    EXPECT_FALSE(waiting.IsDone());
    other.World.Stats.SetPlayerLevel(3);
    // A board change after the new level does not finish the task the way the start did above:
    // Execute on the next line must still find it waiting.
    other.World.Board.OnStateChanged();
    ASSERT_TRUE(other.System->Execute(waiting));
    // Taken after the level was set to 3, so any difference later can only come from executing the
    // task's payment.
    const int32_t before = other.World.Info().PlayerLevel();
    EXPECT_TRUE(other.System->TakeRewards(waiting).Result());
    EXPECT_EQ(other.World.Info().PlayerLevel(), before) << "no level-up was due: no free level";
}

TEST_F(TasksSystemTest, AchievementShortcutWaitsForTheLinkAndSkipsReloadedTasks)
{
    auto& task = Story.Add<Config::AchievementTaskConfig>("Reach");
    task.IsFirstTask = true;
    task.RequiredLevel = 1;
    task.Rewards = {{ItemId::Coin, 1, 1}};
    auto& next = Story.Add<Config::AvailableTaskConfig>("Next");
    next.RequiredResources = {{ItemId::Clay, 1, 1}};
    next.Rewards = {{ItemId::Coin, 1, 1}};
    StoryWorld::Link(task, next);
    Story.World.Stats.SetPlayerLevel(1);
    Story.Start();
    // The shortcut finishes the first task during the start, but the follow-up is still closed: it
    // opens only when its delay has run out.
    EXPECT_TRUE(Story.Model("Reach").IsDone());
    EXPECT_FALSE(Story.Model("Next").IsOpen());
    Story.World.Loop.AdvanceBy(1500);
    EXPECT_TRUE(Story.Model("Next").IsOpen()) << "the next task opens 1.5 s later, so it was linked";

    // A reloaded open achievement takes the ordinary path.
    Story.Store.SetString("Reach_1.07", R"({"_isOpen":true})");
    // The written state holds only the open flag, replacing the done state from the first run.
    // Removing the key of the follow-up makes it start closed again too.
    Story.Store.DeleteKey("Next_1.07");
    Story.Restart();
    // Two seconds is longer than the 1.5 s delay, so a shortcut taken by mistake would have shown
    // by now.
    Story.World.Loop.AdvanceBy(2000);
    EXPECT_FALSE(Story.Model("Reach").IsDone());
    // The level is met, so the task is ready, but it waits for a press like other tasks.
    EXPECT_EQ(Story.System->GetReadyTask(), &Story.Model("Reach"));
}

TEST_F(TasksSystemTest, AnUpgradeWithoutRewardsStillUpgradesItsHouse)
{
    auto& upgrade = Story.Add<Config::UpgradeTaskConfig>("Build");
    upgrade.IsFirstTask = true;
    upgrade.HouseId = HouseId::ChickenCoop;
    upgrade.NextBuildingLevel = 1;
    // The level a house gets is the building level plus the stars: 1 + 0 = 1 here, checked at the
    // end of the test.
    upgrade.NextLevelStarsCount = 0;
    upgrade.BuildTimeSeconds = 3;
    upgrade.RequiredResources = {{ItemId::Stone, 1, 1}};
    Story.Start();
    Story.World.Place({0, 0}, ItemId::Stone, 1);
    auto& model = Story.Model("Build");
    // Nobody pressed execute. Without rewards the pass starts the upgrade by itself, but building
    // takes time, so the task stays executing instead of going straight to done.
    EXPECT_TRUE(model.IsExecuting());
    EXPECT_FALSE(model.IsDone());
    EXPECT_TRUE(Story.World.CellAt({0, 0})->IsEmpty()) << "materials handed in";
    Story.World.Loop.AdvanceBy(3000);
    // The clock has moved by the full three seconds of building. Levels is indexed by house, and
    // index 2 belongs to the coop.
    EXPECT_EQ(Story.Houses.Levels[2], 1);
    EXPECT_TRUE(model.IsDone());
}

TEST_F(TasksSystemTest, AnInterruptedUpgradeResumesWithTheTimeLeftAndTakesNothingAgain)
{
    auto& upgrade = Story.Add<Config::UpgradeTaskConfig>("Build");
    upgrade.IsFirstTask = true;
    upgrade.HouseId = HouseId::CowFarm;
    upgrade.NextBuildingLevel = 1;
    upgrade.NextLevelStarsCount = 2;
    upgrade.BuildTimeSeconds = 10;
    upgrade.RequiredResources = {{ItemId::Stone, 1, 1}};
    // The reward makes this upgrade wait for a press, and leaves it executed but not done when the
    // building ends.
    upgrade.Rewards = {{ItemId::Coin, 1, 1}};
    Story.Start();
    Story.World.Place({0, 0}, ItemId::Stone, 1);
    ASSERT_TRUE(Story.System->Execute(Story.Model("Build")));
    Story.World.Loop.AdvanceBy(4000);
    // Four of the ten seconds have passed, so six are left. That remainder is what the restart has
    // to pick up.
    EXPECT_EQ(Story.Houses.Remaining[3], 6);
    // Puts a fresh stone where the first one was taken, so that a resume which handed in materials
    // again would have something to take.
    Story.World.Place({0, 0}, ItemId::Stone, 1);
    Story.Restart();
    EXPECT_TRUE(Story.Model("Build").IsExecuting());
    EXPECT_FALSE(Story.World.CellAt({0, 0})->IsEmpty()) << "nothing taken a second time";
    // Six more seconds complete the ten. Starting the building over would need ten from here and
    // leave the house unfinished.
    Story.World.Loop.AdvanceBy(6000);
    // Building level 1 plus 2 stars gives level 3.
    EXPECT_EQ(Story.Houses.Levels[3], 3);
    EXPECT_TRUE(Story.Model("Build").IsExecuted());
}

TEST_F(TasksSystemTest, StartupRepairRaisesHousesToWhatDoneUpgradesGrantedButNeverLowers)
{
    auto& upgrade = Story.Add<Config::UpgradeTaskConfig>("Build");
    upgrade.HouseId = HouseId::SheriffHouse;
    upgrade.NextBuildingLevel = 1;
    upgrade.NextLevelStarsCount = 5;
    auto& second = Story.Add<Config::UpgradeTaskConfig>("Build2");
    second.HouseId = HouseId::Storage;
    second.NextBuildingLevel = 1;
    second.NextLevelStarsCount = 5;
    // Both upgrades are stored as done before the start, so their houses are set right by the
    // repair and not by a build that runs in the test.
    Story.Store.SetString("Build_1.07", R"({"_isOpen":true,"IsDone":true,"IsExecuted":true})");
    Story.Store.SetString("Build2_1.07", R"({"_isOpen":true,"IsDone":true,"IsExecuted":true})");
    // Each upgrade grants 1 + 5 = 6. The first house stands below that at 3 and is raised to 6.
    Story.Houses.Levels[0] = 3;
    // The second house is already past the grant, so the larger value 7 stays. The repair works
    // like taking the maximum of the two.
    Story.Houses.Levels[1] = 7;
    Story.Start();
    EXPECT_EQ(Story.Houses.Levels[0], 6);
    EXPECT_EQ(Story.Houses.Levels[1], 7);
}

TEST_F(TasksSystemTest, ARecordTwiceInTheGraphStopsTheSetUp)
{
    auto& task = Story.Add<Config::AvailableTaskConfig>("Twice");
    task.IsFirstTask = true;
    // The ordinary start comes first, so the system is wired up before the faulty graph is handed
    // to it directly.
    Story.Start();
    // The story owns the record, so both pointers get a deleter that does nothing; the default one
    // would free the record, and do so twice. Two nodes with the same record are what the set-up
    // has to reject.
    TasksGraph graph({std::shared_ptr<Config::TaskConfig>(&task, [](Config::TaskConfig*) {}),
                      std::shared_ptr<Config::TaskConfig>(&task, [](Config::TaskConfig*) {})});
    bool initialized = false;
    // Subscribed after the ordinary start, so the flag can be set only by the second set-up.
    auto c = Story.System->Initialized().Subscribe([&] { initialized = true; });
    Story.System->InitExecutors(graph);
    EXPECT_TRUE(Story.World.Log.Contains("Node with task Twice already exists"));
    EXPECT_FALSE(initialized);
}

TEST_F(TasksSystemTest, DisposeDropsEverySubscriptionAndCancelsWaits)
{
    auto& collect = Story.Add<Config::DoItTaskConfig>("Collect");
    collect.RequiredResources = {{ItemId::Log, 1, 1}};
    collect.Rewards = {{ItemId::Coin, 1, 1}};
    auto& with = Story.Add<Config::DoItWithTaskConfig>("With");
    with.FromResource = ItemId::ObstacleWood1;
    with.RequiredResourceId = ItemId::Log;
    auto& remove = Story.Add<Config::RemoveTaskConfig>("Remove");
    remove.RequiredResources = {{ItemId::ObstacleWood1, 1, 1}};
    auto& first = Story.Add<Config::AvailableTaskConfig>("First");
    first.IsFirstTask = true;
    first.RequiredResources = {{ItemId::Clay, 1, 1}};
    first.Rewards = {{ItemId::Coin, 1, 1}};
    // Three kinds of task hang on one parent, so that a single payment opens all of them and
    // brings their different listeners into play together.
    StoryWorld::Link(first, collect);
    StoryWorld::Link(first, with);
    StoryWorld::Link(first, remove);
    Story.World.Place({3, 2}, ItemId::ObstacleWood1);
    auto& factoryEvent = Story.World.Factories.CellItems.ItemCreated;
    // Counts are taken before the start because other parts of the world may already listen.
    // Dispose must return to these numbers, not to zero.
    const size_t factoryBefore = factoryEvent.HandlerCount();
    const size_t mergeBefore = Story.World.Board.ItemsProducedByMerge().HandlerCount();
    const size_t soldBefore = Story.Selling.ItemSold().HandlerCount();
    Story.Start();
    Story.World.Place({0, 0}, ItemId::Clay, 1);
    auto& model = Story.Model("First");
    ASSERT_TRUE(Story.System->Execute(model));
    ASSERT_TRUE(Story.System->TakeRewards(model).Result());
    // Moving by zero milliseconds runs work that is already due, which lets the follow-ups open.
    Story.World.Loop.AdvanceBy(0);
    ASSERT_TRUE(Story.Model("Collect").IsOpen());
    // Makes sure something was subscribed at all; without it, the equal counts after Dispose would
    // prove nothing.
    EXPECT_GT(factoryEvent.HandlerCount(), factoryBefore);
    Story.System->Dispose();
    EXPECT_EQ(factoryEvent.HandlerCount(), factoryBefore);
    EXPECT_EQ(Story.World.Board.ItemsProducedByMerge().HandlerCount(), mergeBefore);
    EXPECT_EQ(Story.Selling.ItemSold().HandlerCount(), soldBefore);
    // The open collect task was waiting for this very log. Creating it now must pass without any
    // handler reaching into the disposed system.
    Story.World.Place({1, 0}, ItemId::Log, 1);
}

TEST_F(TasksSystemTest, DisposeCancelsAPendingOpeningOfTheNextTasks)
{
    auto& reach = Story.Add<Config::AchievementTaskConfig>("Reach");
    reach.IsFirstTask = true;
    reach.RequiredLevel = 1;
    reach.Rewards = {{ItemId::Coin, 1, 1}};
    auto& next = Story.Add<Config::AvailableTaskConfig>("Next");
    next.RequiredResources = {{ItemId::Clay, 1, 1}};
    next.Rewards = {{ItemId::Coin, 1, 1}};
    StoryWorld::Link(reach, next);
    Story.World.Stats.SetPlayerLevel(1);
    Story.Start();
    ASSERT_TRUE(Story.Model("Reach").IsDone());
    // The follow-up is still waiting for its 1.5 s at this point, so Dispose has a pending step to
    // cancel.
    Story.System->Dispose();
    Story.World.Loop.AdvanceBy(5000);
    // Looks in the store rather than at the model: a task that had opened would have left its
    // state under this key.
    EXPECT_FALSE(Story.Store.HasKey("Next_1.07")) << "the 1.5 s wait was cancelled: nothing opened";
}

TEST_F(TasksSystemTest, CollectCountsCreatedItemsAndSelectsTheNearestToTheCharacter)
{
    auto& collect = Story.Add<Config::DoItTaskConfig>("Collect");
    collect.IsFirstTask = true;
    collect.CharacterId = ItemId::Dog;
    collect.RequiredResources = {{ItemId::Log, 2, 1}};
    collect.Rewards = {{ItemId::Coin, 1, 1}};
    // The distances from here decide the choice. With cells as positions, {3, 1} is 1 away, {2, 1}
    // about 1.41 and {0, 0} about 3.61.
    Story.World.Board.SetDogPosition({3.0f, 2.0f, 0.0f});
    Story.Start();
    auto& model = Story.Model("Collect");
    EXPECT_FALSE(model.IsOpen()) << "a fresh collect task starts closed";
    // Opened by hand before any log is placed, so the creation of the logs happens while the task
    // is open.
    model.SetIsOpen(true);
    auto far = Story.World.Place({0, 0}, ItemId::Log, 1);
    auto near = Story.World.Place({3, 1}, ItemId::Log, 1);
    // As close as the best log, but of level 2 where level 1 is asked for, so distance must not
    // bring it in.
    Story.World.Place({2, 2}, ItemId::Log, 2);
    auto nearer = Story.World.Place({2, 1}, ItemId::Log, 1);
    ASSERT_TRUE(Story.System->CanBeExecuted(model));
    std::vector<TaskItemList> handedIn;
    auto c = Story.System->ExecutionStarted().Subscribe(
        [&](BaseTaskModel*, const TaskItemList& items) { handedIn.push_back(items); });
    ASSERT_TRUE(Story.System->Execute(model));
    ASSERT_EQ(handedIn.size(), 1u);
    // Two of the three matching logs are needed. They come nearest first, and the one at {0, 0}
    // stays on the board.
    EXPECT_THAT(handedIn[0], ElementsAre(near, nearer));
}

TEST_F(TasksSystemTest, ProduceWithCountsTheSourcesOutputUpToTheRequiredCount)
{
    auto& with = Story.Add<Config::DoItWithTaskConfig>("With");
    with.FromResource = ItemId::ObstacleWood1;
    with.RequiredResourceId = ItemId::Log;
    with.RequiredResourceLevel = 1;
    // One log is asked for although the obstacle drops two, so the counter has to stop at the
    // requirement.
    with.RequiredResourcesCount = 1;
    with.Rewards = {{ItemId::Coin, 1, 1}};
    auto obstacle = Story.World.Place({1, 1}, ItemId::ObstacleWood1);
    Story.Start();
    // The cast is not checked at run time: the name must belong to a record of the matching config
    // type.
    auto& model = static_cast<DoItWithTaskModel&>(Story.Model("With"));
    model.SetIsOpen(true);
    obstacle->Tap();
    EXPECT_EQ(model.ProducedItemsCounter(), 1) << "two logs dropped, one counted";
    // Dropped items are still in flight after the tap. They have to land before execution can take
    // one from a cell.
    Story.World.LandFlyingItems();
    ASSERT_TRUE(Story.System->Execute(model));
    int logs = 0;
    for (const auto& cell : Story.World.Board.Cells())
    {
        // Empty cells have no item, so the null check must come before the id is read.
        logs += cell->CellItem() != nullptr && cell->CellItem()->Id() == ItemId::Log ? 1 : 0;
    }
    EXPECT_EQ(logs, 1) << "the counted log left the board";
}

TEST_F(TasksSystemTest, RemovalCountsAnObstacleWhenItsLastStepDestroysIt)
{
    auto& remove = Story.Add<Config::RemoveTaskConfig>("Clear");
    remove.IsFirstTask = true;
    // Obstacles have no levels: level 1 in the record matches.
    remove.RequiredResources = {{ItemId::ObstacleWood1, 1, 1}};
    remove.Rewards = {{ItemId::Coin, 1, 1}};
    auto obstacle = Story.World.Place({1, 1}, ItemId::ObstacleWood1);
    Story.Start();
    auto& model = static_cast<RemoveTaskModel&>(Story.Model("Clear"));
    // The first tap only advances the obstacle. It is still on the board, so no removal may be
    // recorded yet.
    obstacle->Tap();
    Story.World.LandFlyingItems();
    EXPECT_TRUE(model.RemovedResources().empty());
    obstacle->Tap();
    // The second tap uses up the last step, and the destruction counts as one removal.
    ASSERT_EQ(model.RemovedResources().size(), 1u);
    EXPECT_TRUE(model.CanBeExecuted());
}

TEST_F(TasksSystemTest, RemovalCountsAChestOnceAndEveryOpeningStep)
{
    auto& remove = Story.Add<Config::RemoveTaskConfig>("Open");
    remove.IsFirstTask = true;
    remove.RequiredResources = {{ItemId::ChestWood, 1, 1}};
    remove.Rewards = {{ItemId::Coin, 1, 1}};
    auto chestItem = Story.World.Place({0, 0}, ItemId::ChestWood, 1);
    Story.Start();
    auto& model = static_cast<RemoveTaskModel&>(Story.Model("Open"));
    int steps = 0;
    auto c = model.ChestOpenStepCompleted.Subscribe([&](BaseTaskModel*) { ++steps; });
    auto chest = chestItem->GetAttribute<Chest>();
    ASSERT_NE(chest, nullptr);
    // Opens the chest until it leaves its cell. The limit of ten only keeps a chest that does not
    // go away from hanging the test.
    for (int i = 0; i < 10 && Story.World.CellAt({0, 0})->CellItem() == chestItem; ++i)
    {
        chest->OpenStep();
        Story.World.LandFlyingItems();
    }
    // Steps are announced separately from removals: there may be several steps, while the chest
    // itself counts once.
    EXPECT_GE(steps, 1);
    ASSERT_EQ(model.RemovedResources().size(), 1u);
    EXPECT_EQ(model.RemovedResources()[0].Count, 1);
}

TEST_F(TasksSystemTest, RemovalCountsSoldItems)
{
    auto& remove = Story.Add<Config::RemoveTaskConfig>("Sell");
    remove.IsFirstTask = true;
    remove.RequiredResources = {{ItemId::Log, 2, 2}};
    remove.Rewards = {{ItemId::Coin, 1, 1}};
    Story.Start();
    auto a = Story.World.Place({0, 0}, ItemId::Log, 2);
    // Same kind, wrong level. Selling it must not count, so after two sales the task has one of
    // the two logs it needs.
    auto b = Story.World.Place({1, 0}, ItemId::Log, 1);
    Story.Selling.SellItem(a, 1);
    Story.Selling.SellItem(b, 1);
    auto& model = static_cast<RemoveTaskModel&>(Story.Model("Sell"));
    EXPECT_FALSE(model.CanBeExecuted());
    // The second level 2 log completes the count of two.
    Story.Selling.SellItem(Story.World.Place({2, 0}, ItemId::Log, 2), 1);
    EXPECT_TRUE(model.CanBeExecuted());
}

TEST_F(TasksSystemTest, ADialogIsTheActiveOneUntilDoneAndMayStartTheSeeds)
{
    auto& dialog = Story.Add<Config::DialogConfig>("Hello");
    dialog.IsFirstTask = true;
    dialog.ActivateSeeds = true;
    // A single phrase, so completing one finishes the dialog and with it the task.
    dialog.Phrases.resize(1);
    Story.Start();
    auto* active = Story.System->GetActiveDialog();
    ASSERT_NE(active, nullptr);
    EXPECT_TRUE(active->CompleteNextPhrase());
    EXPECT_EQ(Story.System->GetActiveDialog(), nullptr);
    // The flag on the record makes the finished dialog start the seeds, exactly once.
    EXPECT_EQ(Story.Seeds.StartCount, 1);
}

TEST_F(TasksSystemTest, ATutorialTaskBecomesTheStepWhenItsElementsStandOnTheBoard)
{
    auto& step = Story.Add<Config::AvailableTaskConfig>("Step");
    step.IsTutorial = true;
    // The element to show is a level 1 log, while the task itself needs level 2 logs. The step
    // thus depends on its elements and not on its requirement being met.
    step.Tutorial.TutorialElements = {{ItemId::Log, 1}};
    step.Rewards = {{ItemId::Coin, 1, 1}};
    step.RequiredResources = {{ItemId::Log, 2, 2}};
    auto& plain = Story.Add<Config::AvailableTaskConfig>("Plain");
    plain.Rewards = {{ItemId::Coin, 1, 1}};
    plain.RequiredResources = {{ItemId::Log, 2, 2}};
    Story.World.Place({0, 0}, ItemId::Log, 1);
    auto stone = Story.World.Place({1, 0}, ItemId::Stone, 1);
    Story.Start();
    // The log was on the board before the opening, so the step starts at once, without a further
    // board change.
    Story.Model("Step").SetIsOpen(true);
    EXPECT_TRUE(Story.TutorialState.IsActive());
    // The stone is not among the step's elements, so it is locked while the step lasts.
    EXPECT_FALSE(Story.TutorialState.IsElementActiveInTutorialStep(*stone));
    Story.Model("Plain").SetIsOpen(true);
    EXPECT_FALSE(Story.TutorialState.IsActive()) << "a non-tutorial opening clears the step";
}

} // namespace
