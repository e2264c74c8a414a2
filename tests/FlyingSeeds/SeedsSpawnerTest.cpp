/*
 * Plays waves of falling seeds on a 4 x 4 board with hand-driven time and faked touches. Once
 * switched on, the spawner sends a wave at once and then one after each delay; a touched seed
 * reserves a free cell, flies there and turns into a board item. The switch is kept in a key-value
 * store, so a later spawner starts by itself. The run loop times the waves and the tweener moves
 * the seeds, so both have to be advanced together.
 */
#include "FlyingSeeds/SeedsSpawner.h"

#include "Config/FlyingSeedsConfig.h"
#include "GameController/SpritesConfigAggregator.h"
#include "GameModel/Cell.h"
#include "GameModel/IMergable.h"
#include "Platform/MemoryKeyValueStore.h"
#include "Platform/OrthoCamera.h"
#include "Platform/Tween/Tweener.h"
#include "UserInput/IUserInput.h"

#include "Support/GameModelFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

namespace Hearthly::Merge::FlyingSeeds
{
namespace
{

// Hands out its own public events, so a test plays a touch by raising Down with a screen position.
class FakeUserInput final : public IUserInput
{
public:
    Platform::Event<Platform::Vector2>& PointerDownInputReceived() override { return Down; }
    Platform::Event<Platform::Vector2>& PointerUpInputReceived() override { return Up; }
    Platform::Event<Platform::Vector2, Platform::Vector2>& InputMoveReceived() override { return MoveEvent; }
    Platform::Event<float>& InputScaleReceived() override { return Scale; }
    Platform::Event<float, float>& InputRotateReceived() override { return Rotate; }

    Platform::Event<Platform::Vector2> Down;
    Platform::Event<Platform::Vector2> Up;
    Platform::Event<Platform::Vector2, Platform::Vector2> MoveEvent;
    Platform::Event<float> Scale;
    Platform::Event<float, float> Rotate;
};

// A 4 x 4 board under a camera that sees it whole; waves of three seeds every 10 s falling at 1
// cell a second.
class SeedsSpawnerTest : public Testing::GameModelFixture
{
protected:
    SeedsSpawnerTest()
    {
        World.AddCells(4, 4);
        // Equal minimum and maximum leave nothing to chance: each wave has three seeds and each
        // delay is 10 s.
        config._minInSet = 3;
        config._maxInSet = 3;
        config._minDelay = 10;
        config._maxDelay = 10;
        config._seedSpeed = 1;
    }

    // Creates and starts the spawner on first use, so a test can still change config or held
    // before that. Later calls return the same object until spawner is reset.
    SeedsSpawner& Spawner()
    {
        if (!spawner)
        {
            spawner = std::make_unique<SeedsSpawner>(SeedsSpawner::Services{
                .Seeds = {.Board = World.Board,
                          .CellItems = World.Factories.CellItems,
                          .GameMessages = World.GameMessageService,
                          .Localisation = World.Pack().Texts,
                          .Config = config,
                          .TileMap = World.TileMap,
                          .MainCamera = camera,
                          .Tweener = tweener},
                .UserInput = input,
                .SpritesConfig = sprites,
                .Store = store,
                .Random = World.Random,
                .Loop = World.Loop,
                .Log = World.Log,
                .Held = [this] { return held; },
            });
            spawner->Start();
        }
        return *spawner;
    }

    void Run(int64_t ms)
    {
        for (int64_t done = 0; done < ms; done += 16)
        {
            // The last step is cut short so the total is exact: 1000 ms is 62 steps of 16 ms and
            // one of 8.
            const int64_t dt = std::min<int64_t>(16, ms - done);
            World.Loop.AdvanceBy(dt);
            tweener.Update(static_cast<float>(dt));
        }
    }

    // Moves the seed over the cell and touches it there.
    void Touch(FlyingSeedSprite& seed, Platform::CellPosition cell)
    {
        // Stand still over the cell while it is touched.
        tweener.KillTarget(&seed.Position());
        const Platform::Vector3 centre = World.TileMap.CellToWorld(cell);
        // Position() refers to the seed's own vector, the same one whose address names the tween
        // target above. Writing through it puts the seed on the cell directly.
        const_cast<Platform::Vector3&>(seed.Position()) = centre;
        input.Down.Raise(camera.WorldToScreen(centre));
    }

    Config::FlyingSeedsConfig config;
    FakeUserInput input;
    // Ten units high over 960 pixels, so 96 pixels a unit, centred on the middle of the board.
    Platform::OrthoCamera camera{540, 960, 5.0f, {2.0f, 2.0f, -10.0f}};
    Platform::Tweener tweener;
    Platform::MemoryKeyValueStore store;
    SpritesConfigAggregator sprites{World.Pack().Game, World.Pack().Chests, World.Pack().RemoveTypes};
    // Resetting this drops the spawner but not the store, which is how a test plays a later game
    // with the same saved switch.
    std::unique_ptr<SeedsSpawner> spawner;
    bool held = false;
};

TEST_F(SeedsSpawnerTest, OffUntilSwitchedOnThenOnForEveryLaterGame)
{
    Spawner().Start();
    // Time for two waves, so seeds would show if the spawner ran without being switched on.
    Run(20000);
    EXPECT_TRUE(Spawner().ActiveSeeds().empty());
    EXPECT_FALSE(store.HasKey(SeedsSpawner::EnabledKey));

    Spawner().StartSeeds();
    EXPECT_EQ(store.GetInt(SeedsSpawner::EnabledKey, 0), 1);
    EXPECT_EQ(Spawner().ActiveSeeds().size(), 3u);

    // The next game starts them by itself.
    spawner.reset();
    Spawner().Start();
    EXPECT_TRUE(Spawner().IsStarted());
    EXPECT_EQ(Spawner().ActiveSeeds().size(), 3u);
}

TEST_F(SeedsSpawnerTest, StartsOnlyOnceHoweverOftenSwitchedOn)
{
    Spawner().Start();
    Spawner().StartSeeds();
    Spawner().StartSeeds();
    Spawner().StartSeeds();
    // Only the first call sends a wave. Three would have put nine seeds in the air.
    EXPECT_EQ(Spawner().ActiveSeeds().size(), 3u);
    Run(10000);
    EXPECT_EQ(Spawner().ActiveSeeds().size(), 6u) << "one wave every 10 s, not three";
}

TEST_F(SeedsSpawnerTest, WavesDueWhileThePlayerIsBusyAreLeftOut)
{
    held = true;
    Spawner().StartSeeds();
    Run(30000);
    EXPECT_TRUE(Spawner().ActiveSeeds().empty());
    held = false;
    Run(10000);
    // The waves missed while held are not made up for: only the one due now appears.
    EXPECT_EQ(Spawner().ActiveSeeds().size(), 3u);
}

struct WaveCase
{
    float Min;
    float Max;
    size_t Seeds;
};

class SeedsWaveTest : public SeedsSpawnerTest, public ::testing::WithParamInterface<WaveCase>
{
};

TEST_P(SeedsWaveTest, WaveHoldsTheRoundedUpNumberOfSeeds)
{
    // Set before the first call of Spawner(), because StartSeeds sends its first wave straight
    // away.
    config._minInSet = GetParam().Min;
    config._maxInSet = GetParam().Max;
    Spawner().StartSeeds();
    EXPECT_EQ(Spawner().ActiveSeeds().size(), GetParam().Seeds);
}

INSTANTIATE_TEST_SUITE_P(Waves, SeedsWaveTest,
                         ::testing::Values(WaveCase{3, 3, 3}, WaveCase{2.5f, 2.5f, 3}, WaveCase{0, 0, 0},
                                           WaveCase{1, 1, 1}));

TEST_F(SeedsSpawnerTest, SeedFallsItsWholeWayThenGoesBack)
{
    Spawner().StartSeeds();
    FlyingSeedSprite* seed = Spawner().ActiveSeeds().front();
    const float startY = seed->Position().y;
    Run(5000);
    EXPECT_NEAR(seed->Position().y, startY - 5.0f, 0.1f);
    // Spaces out later waves. At 10 s apart one would be due just as this seed comes back at 100
    // s, and could hand it out again before the check.
    config._minDelay = config._maxDelay = 1000;
    Run(96000);
    EXPECT_TRUE(seed->IsDespawned());
}

TEST_F(SeedsSpawnerTest, CaughtSeedFliesToTheNearestFreeCellAndBecomesASeedThere)
{
    World.Place({1, 1}, ItemId::Log, 1);
    Spawner().StartSeeds();
    FlyingSeedSprite& seed = *Spawner().ActiveSeeds().front();
    Touch(seed, {1, 1});
    ASSERT_TRUE(seed.IsCaught());
    // (1, 1) holds a log: the nearest free cell, first in cell order, is (1, 0).
    EXPECT_EQ(seed.TargetCell(), (Platform::CellPosition{1, 0, 0}));
    Cell* cell = World.CellAt({1, 0});
    // Reserved during the flight, so nothing else can take the cell before the seed lands.
    EXPECT_TRUE(cell->IsBusy());

    Run(1000);
    EXPECT_TRUE(seed.IsDespawned());
    ASSERT_NE(cell->CellItem(), nullptr);
    EXPECT_EQ(cell->CellItem()->Id(), ItemId::FlyingSeed);
    EXPECT_EQ(cell->CellItem()->GetAttribute<IMergable>()->Level(), 1);
    EXPECT_FALSE(cell->IsBusy());
    // Three in the wave less the one caught. Only a second has passed, so no new wave has joined.
    EXPECT_EQ(Spawner().ActiveSeeds().size(), 2u);
}

TEST_F(SeedsSpawnerTest, FullBoardRefusesTheCatchAndTheSeedFallsOn)
{
    World.FillBoardLeaving(0);
    Spawner().StartSeeds();
    FlyingSeedSprite& seed = *Spawner().ActiveSeeds().front();
    Touch(seed, {2, 2});
    EXPECT_FALSE(seed.IsCaught());
    ASSERT_EQ(World.Messages.size(), 1u);
    // The refusal is reported to the player, and the cell under the touch makes no difference: no
    // cell is free at all.
    EXPECT_EQ(World.Messages[0].MessageSender, GameMessageSender::Storage);

    // A cell comes free: the next touch catches it.
    World.Board.ClearCell({3, 3});
    Touch(seed, {2, 2});
    EXPECT_TRUE(seed.IsCaught());
    // The touch is over (2, 2), but the only free cell is the one just cleared.
    EXPECT_EQ(seed.TargetCell(), (Platform::CellPosition{3, 3, 0}));
}

TEST_F(SeedsSpawnerTest, SeedTouchedTwiceInItsFlightIsCaughtOnce)
{
    Spawner().StartSeeds();
    FlyingSeedSprite& seed = *Spawner().ActiveSeeds().front();
    Touch(seed, {0, 0});
    Run(300);
    // Raised directly rather than through Touch, which would stop the flight and move the seed.
    input.Down.Raise(camera.WorldToScreen(seed.Position()));
    Run(1000);
    int seeds = 0;
    for (const auto& cell : World.Board.Cells())
    {
        // Counts over the whole board, since a second catch could have picked a different cell.
        seeds += cell->CellItem() != nullptr && cell->CellItem()->Id() == ItemId::FlyingSeed ? 1 : 0;
        EXPECT_FALSE(cell->IsBusy());
    }
    EXPECT_EQ(seeds, 1);
}

TEST_F(SeedsSpawnerTest, SeedCaughtAtTheEndOfItsFallGoesBackToThePoolOnce)
{
    Spawner().StartSeeds();
    FlyingSeedSprite& seed = *Spawner().ActiveSeeds().front();
    // Caught 0.1 s before its fall would end.
    Run(99900);
    ASSERT_FALSE(seed.IsDespawned());
    input.Down.Raise(camera.WorldToScreen(seed.Position()));
    ASSERT_TRUE(seed.IsCaught());
    // Runs past both the end of the fall at 100 s and the landing. Each could return the seed, and
    // only one may.
    Run(2000);
    EXPECT_TRUE(seed.IsDespawned());
    // Put back once, a seed is handed out once: the next waves use distinct seeds.
    config._minInSet = config._maxInSet = 20;
    // A wave of twenty is due in this time. A seed put back twice could be handed out twice in it,
    // and the set, which keeps equal pointers once, would come out smaller than the list.
    Run(10000);
    const auto& active = Spawner().ActiveSeeds();
    EXPECT_EQ(std::set<FlyingSeedSprite*>(active.begin(), active.end()).size(), active.size());
}

TEST_F(SeedsSpawnerTest, DelayOfNothingNeverSpinsTheRunLoop)
{
    config._minDelay = 0;
    config._maxDelay = 0;
    config._minInSet = config._maxInSet = 1;
    Spawner().StartSeeds();
    Run(1000);
    // The spawner keeps a minimum delay even when the config says 0. The extra 1 is the wave sent
    // at once by StartSeeds.
    EXPECT_LE(Spawner().ActiveSeeds().size(), 1000u / SeedsSpawner::MinimumDelayMs + 1);
}

TEST_F(SeedsSpawnerTest, SceneEndLandsSeedsInTheAirOnTheirCells)
{
    Spawner().StartSeeds();
    FlyingSeedSprite& seed = *Spawner().ActiveSeeds().front();
    Touch(seed, {2, 2});
    Run(300);
    // Called 300 ms into the flight: the seed must become an item now, as no later step will land
    // it.
    Spawner().Dispose();
    Cell* cell = World.CellAt({2, 2});
    EXPECT_FALSE(cell->IsBusy()) << "no cell stays reserved";
    ASSERT_NE(cell->CellItem(), nullptr);
    EXPECT_EQ(cell->CellItem()->Id(), ItemId::FlyingSeed);
    EXPECT_TRUE(Spawner().ActiveSeeds().empty());
    // Spawner() still returns the disposed object here, so this checks that its timer is gone and
    // does not start a new game.
    Run(200000);
    EXPECT_TRUE(Spawner().ActiveSeeds().empty()) << "no wave after the scene";
}

} // namespace
} // namespace Hearthly::Merge::FlyingSeeds
