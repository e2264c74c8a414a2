/*
 * Runs a real spawner on a small board under a hand-driven clock and checks when a star sets off,
 * which cell it takes and what it becomes on landing. The fixture holds the config, tweener and
 * the two values the spawner asks for through callbacks, and builds the spawner at its first use,
 * so a test sets its config before that. Time moves only through Run, which steps the run loop and
 * then the tweener. A star first counts in Flights and, once landed, on the board.
 */
#include "FlyingStars/FlyingStarsSpawner.h"

#include "Config/FlyingStarsConfig.h"
#include "GameController/SpritesConfigAggregator.h"
#include "GameModel/Cell.h"
#include "GameModel/Chest.h"
#include "GameModel/IMergable.h"
#include "Platform/Tween/Tweener.h"

#include "Support/GameModelFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

namespace Hearthly::Merge::FlyingStars
{
namespace
{

// A 3 x 3 board; a star every 5 s, flying at 10 cells a second (its start is sqrt(104) cells away).
class FlyingStarsSpawnerTest : public Testing::GameModelFixture
{
protected:
    // Equal minimum and maximum delays make the wait 5 s whatever the random source gives, so the
    // tests can count passes by the clock.
    FlyingStarsSpawnerTest()
    {
        World.AddCells(3, 3);
        config._minDelay = 5;
        config._maxDelay = 5;
        config._speed = 10;
        config._lvl2Chance = 30;
        config._lvl3Chance = 10;
    }

    // The spawner is made once and then reused, so config values written after the first call come
    // after its construction. Held and TasksDone are lambdas over the fixture's fields, so a test
    // can change those two at any time and the next question sees the new value.
    FlyingStarsSpawner& Spawner()
    {
        if (!spawner)
        {
            spawner = std::make_unique<FlyingStarsSpawner>(FlyingStarsSpawner::Services{
                .Board = World.Board,
                .CellItems = World.Factories.CellItems,
                .Config = config,
                .SpritesConfig = sprites,
                .TileMap = World.TileMap,
                .Tweener = tweener,
                .Random = World.Random,
                .Loop = World.Loop,
                .Log = World.Log,
                .Held = [this] { return held; },
                .TasksDone = [this] { return tasksDone; },
            });
        }
        return *spawner;
    }

    // Time goes in frames of 16 ms with a shorter last one: Run(990) makes 61 full steps (976 ms)
    // and one of 14 ms. The run loop moves first, so a star launched in a step already flies
    // during that same step.
    void Run(int64_t ms)
    {
        for (int64_t done = 0; done < ms; done += 16)
        {
            const int64_t dt = std::min<int64_t>(16, ms - done);
            World.Loop.AdvanceBy(dt);
            tweener.Update(static_cast<float>(dt));
        }
    }

    int StarsOnBoard() const
    {
        int stars = 0;
        for (const auto& cell : World.Board.Cells())
        {
            stars += cell->CellItem() != nullptr && cell->CellItem()->Id() == ItemId::FlyingStar ? 1 : 0;
        }
        return stars;
    }

    Config::FlyingStarsConfig config;
    Platform::Tweener tweener;
    SpritesConfigAggregator sprites{World.Pack().Game, World.Pack().Chests, World.Pack().RemoveTypes};
    // Declared after the config, tweener and sprites it is built from, so it is destroyed before
    // them.
    std::unique_ptr<FlyingStarsSpawner> spawner;
    bool held = false;
    int32_t tasksDone = 0;
};

TEST_F(FlyingStarsSpawnerTest, StarFliesToTheFirstFreeCellAfterASecondAndLandsAsAStarChest)
{
    World.Place({0, 0}, ItemId::Log, 1);
    Spawner().Start();
    Run(990);
    EXPECT_TRUE(Spawner().Flights().empty());
    Run(20);
    ASSERT_EQ(Spawner().Flights().size(), 1u);
    const auto& flight = Spawner().Flights().front();
    // (0, 0) holds a log; the first free cell in cell order is (1, 0).
    EXPECT_EQ(flight.Cell, (Platform::CellPosition{1, 0, 0}));
    const Platform::Vector3 centre = World.TileMap.CellToWorld({1, 0, 0});
    // A star launched at 1000 ms has flown at most 20 ms of frames by now. At 10 cells a second
    // that is 0.2 cells, hence the tolerance around the start 2 cells right of and 10 above the
    // centre.
    EXPECT_NEAR(flight.Sprite->Position.x, centre.x + 2.0f, 0.2f);
    EXPECT_NEAR(flight.Sprite->Position.y, centre.y + 10.0f, 0.2f);
    // The target is reserved for the whole flight, so nothing else can settle there before the
    // star lands.
    EXPECT_TRUE(World.CellAt({1, 0})->IsBusy());

    // sqrt(2^2 + 10^2) / 10 = about 1.02 s.
    Run(900);
    EXPECT_EQ(StarsOnBoard(), 0);
    Run(200);
    Cell* cell = World.CellAt({1, 0});
    ASSERT_NE(cell->CellItem(), nullptr);
    EXPECT_EQ(cell->CellItem()->Id(), ItemId::FlyingStar);
    EXPECT_NE(cell->CellItem()->GetAttribute<Chest>(), nullptr);
    EXPECT_THAT(Testing::AttributeNames(*cell->CellItem()),
                ::testing::UnorderedElementsAre("Mergable", "Draggable", "StorehouseItem", "Chest"));
    EXPECT_FALSE(cell->IsBusy());
    EXPECT_TRUE(Spawner().Flights().empty());
}

TEST_F(FlyingStarsSpawnerTest, NoStarSetsOffWhileThePlayerIsBusyAndTheNextPassAfterwardsSendsOne)
{
    held = true;
    Spawner().Start();
    Run(30000);
    EXPECT_TRUE(Spawner().Flights().empty());
    EXPECT_EQ(StarsOnBoard(), 0);
    held = false;
    // Six seconds are longer than the 5 s wait, so a pass falls within them wherever the waiting
    // stood when the player let go.
    Run(6000);
    EXPECT_EQ(Spawner().Flights().size(), 1u);
}

TEST_F(FlyingStarsSpawnerTest, TheFirstStarWaitsForTheConfiguredTasks)
{
    config._firstAfterTasks = 4;
    Spawner().Start();
    // Three of four tasks is one short, and 20 s would have been time for several stars. Reaching
    // exactly four is enough.
    tasksDone = 3;
    Run(20000);
    EXPECT_TRUE(Spawner().Flights().empty());
    tasksDone = 4;
    Run(6000);
    EXPECT_EQ(Spawner().Flights().size(), 1u);
}

TEST_F(FlyingStarsSpawnerTest, StarsKeepTheConfiguredFreeCells)
{
    // 9 cells, 3 kept free: six stars land, then the passes only wait.
    config._minFreeCells = 3;
    Spawner().Start();
    // Two minutes at one pass every 5 s offer far more than six launches, so it is the limit on
    // free cells that stops the stars, not the time.
    Run(120000);
    EXPECT_EQ(StarsOnBoard(), 6);
    EXPECT_EQ(World.Board.FreeCellsCount(), 3);
    // Taking one landed star away leaves four free cells, one above the limit. One new star may
    // come, which brings the board back to six stars and three free cells.
    World.Board.ClearCell({0, 0, 0});
    Run(6000);
    EXPECT_EQ(StarsOnBoard(), 6);
    EXPECT_EQ(World.Board.FreeCellsCount(), 3);
}

struct RollCase
{
    float Roll;
    int32_t Level;
};

class StarLevelTest : public ::testing::TestWithParam<RollCase>
{
};

// Level 3 is tried first: below 10 gives 3, then below 30 gives 2, and the rest gives 1. Level 2
// therefore covers the rolls from 10 up to 30, a span of 20. A roll equal to a threshold falls to
// the lower level.
TEST_P(StarLevelTest, RollBelowACumulativeThresholdGivesItsLevel)
{
    Config::FlyingStarsConfig config;
    config._lvl2Chance = 30;
    config._lvl3Chance = 10;
    EXPECT_EQ(FlyingStarsSpawner::LevelForRoll(GetParam().Roll, config), GetParam().Level);
}

INSTANTIATE_TEST_SUITE_P(Chances, StarLevelTest,
                         ::testing::Values(RollCase{0, 3}, RollCase{9.99f, 3}, RollCase{10, 2}, RollCase{29.9f, 2},
                                           RollCase{30, 1}, RollCase{99.9f, 1}));

TEST_F(FlyingStarsSpawnerTest, LandingStarTakesItsLevelFromTheRoll)
{
    // The pass's wait draws first, then the landing's level roll.
    World.Random.UseScripted().QueueValues({0.5f, 0.2f, 0.5f, 0.05f, 0.5f, 0.6f});
    Spawner().Start();
    // Launches at 1, 6 and 11 s land about 1.02 s later, the last just before 12.1 s. The level
    // draws 0.2, 0.05 and 0.6 act as rolls of 20, 5 and 60, giving levels 2, 3 and 1; stars fill
    // cells in cell order, so the list is in landing order.
    Run(1000 + 1100 + 5000 + 5000);
    std::vector<int32_t> levels;
    for (const auto& cell : World.Board.Cells())
    {
        if (cell->CellItem() != nullptr)
        {
            levels.push_back(cell->CellItem()->GetAttribute<IMergable>()->Level());
        }
    }
    EXPECT_THAT(levels, ::testing::ElementsAre(2, 3, 1));
}

TEST_F(FlyingStarsSpawnerTest, FullBoardShowsNoStarUntilACellIsFree)
{
    World.FillBoardLeaving(0);
    Spawner().Start();
    Run(12000);
    EXPECT_TRUE(Spawner().Flights().empty());
    EXPECT_EQ(StarsOnBoard(), 0);

    World.Board.ClearCell({2, 2});
    Run(6000);
    EXPECT_EQ(StarsOnBoard(), 1);
    EXPECT_NE(World.CellAt({2, 2})->CellItem(), nullptr);
}

TEST_F(FlyingStarsSpawnerTest, DelayOfNothingNeverSpinsTheRunLoop)
{
    config._minDelay = 0;
    config._maxDelay = 0;
    config._speed = 1000;
    // With so many cells the count is not held down by a full board, so the bound below really
    // measures how often passes run.
    World.AddCells(30, 30);
    Spawner().Start();
    Run(2000);
    // The first second passes before any star, which leaves 1000 ms of passes. MinimumDelayMs is
    // the shortest gap between them, and the extra one is the pass at the start of that span.
    EXPECT_LE(StarsOnBoard() + static_cast<int>(Spawner().Flights().size()),
              static_cast<int>(1000 / FlyingStarsSpawner::MinimumDelayMs + 1));
}

TEST_F(FlyingStarsSpawnerTest, SceneEndLandsTheStarInTheAir)
{
    Spawner().Start();
    // Launched at 1 s and due at about 2.02 s, the star is halfway at 1.5 s.
    Run(1500);
    ASSERT_EQ(Spawner().Flights().size(), 1u);
    Spawner().Dispose();
    EXPECT_TRUE(Spawner().Flights().empty());
    EXPECT_EQ(StarsOnBoard(), 1);
    for (const auto& cell : World.Board.Cells())
    {
        EXPECT_FALSE(cell->IsBusy());
    }
    Run(20000);
    EXPECT_EQ(StarsOnBoard(), 1) << "no pass after the scene";
}

} // namespace
} // namespace Hearthly::Merge::FlyingStars
