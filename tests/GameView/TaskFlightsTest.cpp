/*
 * Plays a paying task on a small story board and checks when the handed-in log flies to the giver,
 * and when and on which cells the reward coins land. PayingTask adds the task and places the log,
 * then calls Start, which builds the flights on the same board, loop and animator. Time stands
 * still until Frames steps the loop and the tweener by hand; the tests then read the animator's
 * flights or the coins on the board.
 */
#include "GameView/TaskFlights.h"

#include "BuildingsView/IBuildingPositions.h"
#include "GameController/FlightView.h"
#include "GameController/SpritesConfigAggregator.h"
#include "GameModel/Cell.h"
#include "GameModel/ICellItem.h"
#include "GameView/CellItemMovingAnimator.h"
#include "Platform/AsyncScope.h"
#include "Platform/OrthoCamera.h"
#include "Platform/Tween/Tweener.h"
#include "Support/StoryWorld.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace Hearthly::Merge
{
namespace
{

using Platform::CellPosition;
using Platform::Vector3;

class FakeBuildings final : public IBuildingPositions
{
  public:
    std::optional<Vector3> GetBuildingPosition(HouseId houseId) const override
    {
        if (houseId == HouseId::FishFarm)
        {
            return FishFarm;
        }
        return std::nullopt;
    }
    Vector3 FishFarm;
};

// The story on a 4 x 3 board with the sheriff standing at (3, 2) and the fish farm over (0, 2).
class TaskFlightsTest : public ::testing::Test
{
  protected:
    TaskFlightsTest()
    {
        story.World.AddCells(4, 3);
        buildings.FishFarm = story.World.TileMap.CellToWorld({0, 2, 0});
    }

    // Called by PayingTask once its task has been added; the flights come last because they bind
    // to `*story.System`.
    void Start()
    {
        story.Start();
        flights = std::make_unique<TaskFlights>(TaskFlights::Services{
            .Animator = animator,
            .TasksSystem = *story.System,
            .Board = story.World.Board,
            .CellItems = story.World.Factories.CellItems,
            .Loop = story.World.Loop,
            .Log = story.World.Log,
            .CharacterPosition = [this](ItemId) { return story.World.TileMap.CellToWorld({3, 2, 0}); },
            .Buildings = &buildings,
        });
    }

    // Moves time in steps of 10 ms, so Frames(995) would run 100 steps, a full second. The loop
    // goes first: a wait that ends in a step is over before the tweener moves in that same step.
    void Frames(int64_t ms)
    {
        for (int64_t t = 0; t < ms; t += 10)
        {
            story.World.Loop.AdvanceBy(10);
            tweener.Update(10.0f);
        }
    }

    // A first task that needs the log at (0, 0) and pays two coins; it is executed at once.
    BaseTaskModel& PayingTask(ItemId giver)
    {
        auto& task = story.Add<Config::AvailableTaskConfig>("Pay");
        task.IsFirstTask = true;
        task.CharacterId = giver;
        task.AutoComplete = true;
        task.RequiredResources = {{ItemId::Log, 1, 1}};
        task.Rewards = {{ItemId::Coin, 2, 1}};
        story.World.Place({0, 0, 0}, ItemId::Log, 1);
        Start();
        story.World.Board.OnStateChanged();
        return story.Model("Pay");
    }

    // Reports true only when the task system finishes without suspending, since the flag is read
    // straight after the spawn. The references go in as parameters, not captures: the lambda
    // object is gone at the end of the statement, while the coroutine frame holds its parameters.
    bool TakeRewards(BaseTaskModel& task)
    {
        bool taken = false;
        scope.Spawn([](ITasksSystem& tasks, BaseTaskModel& model, bool& result) -> Platform::Task<void>
                    { result = co_await tasks.TakeRewards(model); }(*story.System, task, taken));
        return taken;
    }

    std::vector<CellPosition> CoinCells() const
    {
        std::vector<CellPosition> cells;
        for (const auto& cell : story.World.Board.Cells())
        {
            if (cell->CellItem() != nullptr && cell->CellItem()->Id() == ItemId::Coin)
            {
                cells.push_back(cell->Position());
            }
        }
        return cells;
    }

    // Order matters: members are destroyed from the last up, so the scope and the flights go
    // before the animator, and the animator before the sprites, pictures, tweener, camera and
    // board it refers to.
    Testing::StoryWorld story;
    FakeBuildings buildings;
    SpritesConfigAggregator sprites{story.World.Pack().Game, story.World.Pack().Chests,
                                    story.World.Pack().RemoveTypes};
    Platform::Tweener tweener;
    FlightView::Pool pictures{&tweener};
    Platform::OrthoCamera camera{400, 300, 1.5f, {2.0f, 1.5f, -10.0f}};
    CellItemMovingAnimator animator{{.Board = story.World.Board,
                                     .TileMap = story.World.TileMap,
                                     .SpritesConfig = sprites,
                                     .Pictures = pictures,
                                     .Tweener = tweener,
                                     .Loop = story.World.Loop,
                                     .Log = story.World.Log,
                                     .MainCamera = &camera}};
    std::unique_ptr<TaskFlights> flights;
    Platform::AsyncScope scope;
};

TEST_F(TaskFlightsTest, TheHandedInItemFliesToTheGiverASecondAfterTheHandIn)
{
    BaseTaskModel& task = PayingTask(ItemId::Sheriff);
    ASSERT_TRUE(task.IsExecuted());
    // 99 steps stop 10 ms short of the second; the next two reach 1010 ms and find the log in the
    // air.
    Frames(990);
    EXPECT_TRUE(animator.Flights().empty()) << "the items wait a second";
    Frames(20);
    ASSERT_EQ(animator.Flights().size(), 1u);
    Frames(600);
    EXPECT_TRUE(animator.Flights().empty());
}

TEST_F(TaskFlightsTest, RewardsComeDownOneAfterTheOtherNextToTheSheriff)
{
    BaseTaskModel& task = PayingTask(ItemId::Sheriff);
    ASSERT_TRUE(TakeRewards(task));
    Frames(1400);
    EXPECT_TRUE(CoinCells().empty()) << "a second's wait, then a flight";
    // At 1600 ms one coin is down, by 2100 ms both are. The sheriff is a mere world position here,
    // so his own cell (3, 2) is free.
    Frames(200);
    // The cell nearest to the sheriff first, then the next nearest.
    EXPECT_EQ(CoinCells(), (std::vector<CellPosition>{{3, 2, 0}}));
    Frames(500);
    EXPECT_EQ(CoinCells().size(), 2u);
}

TEST_F(TaskFlightsTest, ABoardFilledWhileTheRewardsWaitLosesNoneOfThem)
{
    BaseTaskModel& task = PayingTask(ItemId::Sheriff);
    ASSERT_TRUE(TakeRewards(task));
    Frames(100);
    // Seeds caught and chests opened meanwhile take every cell the rewards do not hold.
    for (const auto& cell : story.World.Board.Cells())
    {
        // A cell held for a reward is still empty but counts as busy; without the second test the
        // stones would take the rewards' places.
        if (cell->IsEmmpty() && !cell->IsBusy())
        {
            story.World.Place(cell->Position(), ItemId::Stone, 1);
        }
    }
    Frames(3000);
    EXPECT_EQ(CoinCells().size(), 2u);
    EXPECT_FALSE(story.World.Log.ContainsPart("No free cell")) << story.World.Log.Errors().front();
}

TEST_F(TaskFlightsTest, TheCatsRewardsComeFromTheFishFarm)
{
    BaseTaskModel& task = PayingTask(ItemId::Cat);
    // CharacterPosition gives (3, 2) for any id, so coins in column 0 show that the building's
    // position was used.
    ASSERT_TRUE(TakeRewards(task));
    Frames(3000);
    // In the board's cell order: the fish farm's cell and the one below it.
    EXPECT_EQ(CoinCells(), (std::vector<CellPosition>{{0, 1, 0}, {0, 2, 0}}));
}

} // namespace
} // namespace Hearthly::Merge
