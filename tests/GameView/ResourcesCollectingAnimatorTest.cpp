/*
 * Checks that collecting an item changes the player's counter at once, while a picture of it flies
 * to that counter or to the storage button and shrinks there. Collector hears of items from the
 * factories' creation events, asks the targets where to send each picture and tells them when it
 * will land; Mover does the flying. FakeTargets stands in for the screen's counters and records
 * what it was told. A test places an item, collects it, then steps time with Frames through the
 * flight and the shrink.
 */
#include "GameView/ResourcesCollectingAnimator.h"
#include "GameController/FlightView.h"
#include "GameController/SpritesConfigAggregator.h"
#include "GameModel/IStorehouseItem.h"
#include "GameModel/ResourceCollector.h"
#include "GameView/CellItemMovingAnimator.h"
#include "Platform/OrthoCamera.h"
#include "Platform/Tween/Tweener.h"

#include "Support/GameModelFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

namespace Hearthly::Merge
{
namespace
{

using Platform::CellPosition;
using Platform::Vector2;

// Has fixed screen points in place of real counters and keeps each announcement, so a test can
// compare what was promised with where and when the picture lands.
struct FakeTargets final : IFlightTargets
{
    // Throws for a target without an entry in Points, so a new FlightTarget needs a point here
    // before a test can use it.
    Vector2 ScreenPoint(FlightTarget target) const override { return Points.at(target); }
    void FlightComing(FlightTarget target, float landsInMs) override
    {
        // The counter is read during the call itself. That is what lets a test tell whether the
        // announcement came before the gain or after it.
        Comings.push_back({target, landsInMs, Heard ? Heard() : 0.0f});
    }
    struct Coming
    {
        FlightTarget Target;
        float LandsInMs;
        // What the counter stood at when it heard.
        float Counter;
    };
    std::vector<Coming> Comings;
    // Reads the counter a test is interested in. While it is unset, Coming::Counter is recorded as
    // 0.
    std::function<float()> Heard;
    std::map<FlightTarget, Vector2> Points{{FlightTarget::Coins, {100, 10}},
                                           {FlightTarget::Gems, {200, 10}},
                                           {FlightTarget::Energy, {300, 10}},
                                           {FlightTarget::Xp, {20, 10}},
                                           {FlightTarget::Storage, {200, 290}}};
};

// A 4 x 3 board filling a 400 x 300 screen, one cell 100 pixels.
class ResourcesCollectingAnimatorTest : public ::testing::Test
{
  protected:
    ResourcesCollectingAnimatorTest() { World.AddCells(4, 3); }

    // The loop goes first and the tweens second, both by 10 ms. A time that is not a multiple of
    // 10 is rounded up: 495 runs 50 frames.
    void Frames(int64_t ms)
    {
        for (int64_t t = 0; t < ms; t += 10)
        {
            World.Loop.AdvanceBy(10);
            Tweener.Update(10.0f);
        }
    }

    Vector2 OnScreen(const FlightView& picture) const { return Camera.WorldToScreen(picture.Position); }

    Testing::GameModelWorld World;
    SpritesConfigAggregator Sprites{World.Pack().Game, World.Pack().Chests, World.Pack().RemoveTypes};
    Platform::Tweener Tweener;
    FlightView::Pool Pictures{&Tweener};
    Platform::OrthoCamera Camera{400, 300, 1.5f, {2.0f, 1.5f, -10.0f}};
    FakeTargets Targets;
    // Gets neither level-up rewards nor sales, so the flights seen in these tests are the ones
    // Collector asks for.
    CellItemMovingAnimator Mover{{.Board = World.Board,
                                  .TileMap = World.TileMap,
                                  .SpritesConfig = Sprites,
                                  .Pictures = Pictures,
                                  .Tweener = Tweener,
                                  .Loop = World.Loop,
                                  .Log = World.Log,
                                  .MainCamera = &Camera}};
    // Listens to both factories, one for collectable resources and one for storehouse items. It
    // has to exist before an item is created to hear of it, so the tests make their items in the
    // test body.
    ResourcesCollectingAnimator Collector{Mover, Targets,
                                          World.Factories.CollectableResources.CollectableResourceCreated,
                                          World.Factories.StorehouseItems.CollectableResourceCreated};
    // Does the counting, while Collector only sends pictures. The gain is therefore still counted
    // after Collector is disposed.
    ResourceCollector Collect{World.Info(), World.Pack().Values, World.Board, World.Log};
};

TEST_F(ResourcesCollectingAnimatorTest, EachCollectedKindHasItsCounter)
{
    // Log has no counter of its own and is sent to the coins.
    const std::pair<ItemId, FlightTarget> cases[] = {{ItemId::Gem, FlightTarget::Gems},
                                                     {ItemId::StarXp, FlightTarget::Xp},
                                                     {ItemId::EnergyBall, FlightTarget::Energy},
                                                     {ItemId::Coin, FlightTarget::Coins},
                                                     {ItemId::Log, FlightTarget::Coins}};
    for (const auto& [kind, target] : cases)
    {
        EXPECT_EQ(ResourcesCollectingAnimator::CounterFor(kind), target) << ItemIdToName(kind);
    }
}

TEST_F(ResourcesCollectingAnimatorTest,
       ACollectedResourceCountsAtOnceAndItsPictureFliesToItsCounterAndShrinks)
{
    struct Case
    {
        ItemId Kind;
        FlightTarget Target;
        std::function<float()> Counter;
        float Gain; // level 2 values: coins 3, gems 2, xp 3, energy 10
    };
    World.SetEnergy(50);
    IPlayerInfo& player = World.Info();
    const Case cases[] = {
        {ItemId::Coin, FlightTarget::Coins, [&] { return static_cast<float>(player.Coins()); }, 3},
        {ItemId::Gem, FlightTarget::Gems, [&] { return static_cast<float>(player.Gems()); }, 2},
        {ItemId::StarXp, FlightTarget::Xp, [&] { return static_cast<float>(player.XP()); }, 3},
        {ItemId::EnergyBall, FlightTarget::Energy, [&] { return player.Energy(); }, 10},
    };
    // Each pass runs its flight to the very end, so the next one can use the same cell and again
    // expect exactly one picture.
    for (const Case& c : cases)
    {
        const auto item = World.Place({1, 0, 0}, c.Kind, 2);
        // Read just before collecting, with no frame in between, so time spent in earlier passes
        // cannot disturb the expected gain.
        const float before = c.Counter();
        ASSERT_TRUE(Collect.Collect(*item));
        EXPECT_FLOAT_EQ(c.Counter(), before + c.Gain) << "the counter does not wait for the picture";
        EXPECT_TRUE(World.CellAt({1, 0, 0})->IsEmpty());

        ASSERT_EQ(Mover.Flights().size(), 1u) << ItemIdToName(c.Kind);
        const FlightView& picture = *Mover.Flights()[0];
        EXPECT_EQ(picture.Sprite(), Sprites.GetTile(c.Kind, 2));
        // The centre of cell (1, 0), where the item was: world (1.5, 0.5) is screen (150, 250).
        EXPECT_NEAR(OnScreen(picture).x, 150, 0.5f);
        EXPECT_NEAR(OnScreen(picture).y, 250, 0.5f);
        // After the flight alone the picture stands on the counter at full size; the shrink
        // follows in place as a second step.
        Frames(CellItemMovingAnimator::FlightDurationMs);
        const Vector2 target = Targets.Points.at(c.Target);
        EXPECT_NEAR(OnScreen(picture).x, target.x, 0.5f) << ItemIdToName(c.Kind);
        EXPECT_NEAR(OnScreen(picture).y, target.y, 0.5f) << ItemIdToName(c.Kind);
        EXPECT_FLOAT_EQ(picture.Scale, 1.0f);
        // One frame before the end of the shrink the picture is nearly gone but still counted as a
        // flight; the last 10 ms remove it.
        Frames(CellItemMovingAnimator::ShrinkDurationMs - 10);
        ASSERT_EQ(Mover.Flights().size(), 1u);
        EXPECT_LT(picture.Scale, 0.1f);
        Frames(10);
        EXPECT_TRUE(Mover.Flights().empty()) << ItemIdToName(c.Kind);
    }
}

// The counters count a gain up as its picture lands: each hears of the flight before the gain is
// counted, and the picture reaches it when it was told.
TEST_F(ResourcesCollectingAnimatorTest, ACounterHearsOfAFlightBeforeItsGainAndWhenItLands)
{
    IPlayerInfo& player = World.Info();
    const std::pair<ItemId, FlightTarget> cases[] = {{ItemId::Coin, FlightTarget::Coins},
                                                     {ItemId::Gem, FlightTarget::Gems},
                                                     {ItemId::StarXp, FlightTarget::Xp}};
    for (const auto& [kind, target] : cases)
    {
        // Without this the size check below would fail from the second kind on, as earlier
        // announcements would still be listed.
        Targets.Comings.clear();
        // Keeps its own copy of kind, since FakeTargets stores this function beyond the current
        // pass of the loop.
        Targets.Heard = [&, kind = kind] {
            return static_cast<float>(kind == ItemId::Coin ? player.Coins()
                                      : kind == ItemId::Gem ? player.Gems()
                                                            : player.XP());
        };
        const float before = Targets.Heard();
        const auto item = World.Place({2, 1, 0}, kind, 1);
        ASSERT_TRUE(Collect.Collect(*item));
        ASSERT_EQ(Targets.Comings.size(), 1u) << ItemIdToName(kind);
        EXPECT_EQ(Targets.Comings[0].Target, target);
        EXPECT_FLOAT_EQ(Targets.Comings[0].Counter, before) << "heard before the gain was counted";
        EXPECT_GT(Targets.Heard(), before);
        // Runs exactly the time the counter was told. The picture can still be measured afterwards
        // because the shrink keeps it among the flights.
        Frames(static_cast<int64_t>(Targets.Comings[0].LandsInMs));
        const FlightView& picture = *Mover.Flights().at(0);
        EXPECT_NEAR(OnScreen(picture).x, Targets.Points.at(target).x, 0.5f) << "landed when told";
        EXPECT_NEAR(OnScreen(picture).y, Targets.Points.at(target).y, 0.5f);
        // Lets the shrink finish, so that at(0) in the next pass is the new picture and not this
        // one.
        Frames(CellItemMovingAnimator::ShrinkDurationMs);
    }
    // What goes into the storehouse is heard of too: the storage button decides what to do.
    Targets.Comings.clear();
    // The storage has no number to read here, so Coming::Counter falls back to 0.
    Targets.Heard = nullptr;
    World.Place({3, 2, 0}, ItemId::WoodPlank, 1)->GetAttribute<IStorehouseItem>()->CollectToStorehouse(true);
    ASSERT_EQ(Targets.Comings.size(), 1u);
    EXPECT_EQ(Targets.Comings[0].Target, FlightTarget::Storage);
}

TEST_F(ResourcesCollectingAnimatorTest, EveryStoredItemFliesToTheStorageButtonWhateverTheFlag)
{
    // The flag passed to CollectToStorehouse must make no difference to the picture: both values
    // send it to the Storage point, (200, 290).
    for (const bool flag : {true, false})
    {
        const auto plank = World.Place({3, 2, 0}, ItemId::WoodPlank, 1);
        plank->GetAttribute<IStorehouseItem>()->CollectToStorehouse(flag);
        EXPECT_TRUE(World.CellAt({3, 2, 0})->IsEmpty());
        ASSERT_EQ(Mover.Flights().size(), 1u) << flag;
        Frames(CellItemMovingAnimator::FlightDurationMs);
        EXPECT_NEAR(OnScreen(*Mover.Flights()[0]).x, 200, 0.5f);
        EXPECT_NEAR(OnScreen(*Mover.Flights()[0]).y, 290, 0.5f);
        Frames(CellItemMovingAnimator::ShrinkDurationMs);
        EXPECT_TRUE(Mover.Flights().empty());
    }
}

TEST_F(ResourcesCollectingAnimatorTest, DisposedItSendsNothingAndForgetsItemsThatAreGone)
{
    // Nothing keeps these coins, so each is destroyed before the next is made.
    for (int i = 0; i < 100; ++i)
    {
        World.Factories.CellItems.CreateCellItem(ItemId::Coin, 1); // made and dropped at once
    }
    // Only asks for fewer than 100, not for 0: entries of destroyed items have to be dropped along
    // the way, but a few may remain.
    EXPECT_LT(Collector.FollowedCount(), 100u);

    // Made before Dispose and so already followed, whereas the plank below is made after it.
    // Between them they cover both an item Collector knew and one it never heard of.
    const auto coin = World.Place({0, 0, 0}, ItemId::Coin, 1);
    Collector.Dispose();
    EXPECT_EQ(Collector.FollowedCount(), 0u);
    // Collecting still succeeds without Collector; only the picture is absent.
    ASSERT_TRUE(Collect.Collect(*coin));
    const auto plank = World.Place({1, 0, 0}, ItemId::WoodPlank, 1);
    plank->GetAttribute<IStorehouseItem>()->CollectToStorehouse(true);
    EXPECT_TRUE(Mover.Flights().empty());
}

} // namespace
} // namespace Hearthly::Merge
