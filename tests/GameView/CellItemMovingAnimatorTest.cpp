/*
 * Drives CellItemMovingAnimator over a small board and checks where its pictures are, when items
 * land and which cells stay reserved. A test starts a flight through the board, a level-up, a
 * sale, a magic flower or a direct call, then steps time with Frames and reads Flights, Pictures
 * and the cells. Time moves only through Frames, so a check can sit one 10 ms step before a
 * landing and the next one right on it. Positions are compared in screen pixels, through the same
 * camera the animator is given.
 */
#include "GameView/CellItemMovingAnimator.h"
#include "Config/LevelupRewardsConfig.h"
#include "GameController/FlightView.h"
#include "GameController/SpritesConfigAggregator.h"
#include "GameModel/IMergable.h"
#include "GameModel/Workshop.h"
#include "Platform/OrthoCamera.h"
#include "Platform/Tween/Tweener.h"
#include "SellingItemsSystem/SellingItemsSystem.h"

#include "Support/GameModelFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

namespace Hearthly::Merge
{
namespace
{

using Platform::CellPosition;
using Platform::Vector2;
using Platform::Vector3;

// A 4 x 3 board filling a 400 x 300 screen: one cell is 100 pixels, cell (0, 0) is at the bottom
// left, so its centre is at screen (50, 250).
class CellItemMovingAnimatorTest : public ::testing::Test
{
  protected:
    CellItemMovingAnimatorTest()
    {
        // The body runs after the member initialisers, so Animator already exists here. It was
        // given the address of Rewards, so the list filled in below still reaches it.
        World.AddCells(4, 3);
        World.Stats.SetPlayerLevel(1);
        // Level 1 is left at level 2: two logs at level 2, then a coin.
        Rewards.LevelsRewards = {{}, {{{ItemId::Log, 2, 2}, {ItemId::Coin, 1, 1}}}};
    }

    // Gives a new animator the same fixture members to work on, so a second one shares the board,
    // the pool and the tweens with Animator. The disposal test depends on that.
    CellItemMovingAnimator::Services Services()
    {
        return {.Board = World.Board,
                .TileMap = World.TileMap,
                .SpritesConfig = Sprites,
                .Pictures = Pictures,
                .Tweener = Tweener,
                .Loop = World.Loop,
                .Log = World.Log,
                .MainCamera = &Camera,
                .Factories = &World.Factories,
                .PlayerInfo = &World.Info(),
                .LevelupRewards = &Rewards,
                .SellingItems = &Selling};
    }

    // Frames of 10 ms: the run loop, then the tweens.
    void Frames(int64_t ms)
    {
        // A part frame counts as a whole one: Frames(25) runs t = 0, 10 and 20, which is 30 ms.
        // Keep ms to multiples of 10 where the landing frame matters.
        for (int64_t t = 0; t < ms; t += 10)
        {
            World.Loop.AdvanceBy(10);
            Tweener.Update(10.0f);
        }
    }

    // One world unit is 100 pixels and screen y grows downwards: cell (3, 2) has its centre at
    // world (3.5, 2.5), which is screen (350, 50).
    Vector2 CellOnScreen(CellPosition cell) const
    {
        return Camera.WorldToScreen(World.TileMap.CellToWorld(cell));
    }
    Vector2 OnScreen(const FlightView& picture) const { return Camera.WorldToScreen(picture.Position); }

    // Keeps the order of Board.Cells(). The level-up test compares the whole list, so it depends
    // on row 0 being listed by rising x.
    std::vector<CellPosition> BusyCells() const
    {
        std::vector<CellPosition> busy;
        for (const auto& cell : World.Board.Cells())
        {
            if (cell->IsBusy())
            {
                busy.push_back(cell->Position());
            }
        }
        return busy;
    }

    // The item becomes a workshop before it is placed, so the board never holds it as a plain log.
    std::shared_ptr<CellItem> PlaceWorkshop(CellPosition cell)
    {
        auto item = World.Factories.CellItems.Create();
        item->Init(ItemId::Log);
        item->ConvertToWorkshop();
        World.Place(cell, item);
        return item;
    }

    // Members are built from top to bottom and destroyed from bottom to top. Several take
    // something declared above them, and Animator, being last, goes first while the board, pool
    // and tweener it uses still exist. Keep that order.
    Testing::GameModelWorld World;
    SpritesConfigAggregator Sprites{World.Pack().Game, World.Pack().Chests, World.Pack().RemoveTypes};
    Platform::Tweener Tweener;
    FlightView::Pool Pictures{&Tweener};
    // Half the visible height is 1.5 units around the centre (2, 1.5), so the screen covers world
    // x 0 to 4 and y 0 to 3, exactly the board.
    Platform::OrthoCamera Camera{400, 300, 1.5f, {2.0f, 1.5f, -10.0f}};
    Config::LevelupRewardsConfig Rewards;
    SellingItemsSystem Selling{World.Board, World.Info(), World.Log};
    CellItemMovingAnimator Animator{Services()};
};

// Each axis must be off by less than half a pixel. That absorbs float rounding but still catches a
// flight that is one frame early or late: 200 pixels in 500 ms is 4 pixels a frame.
MATCHER_P(NearPoint, expected, "")
{
    return std::abs(arg.x - expected.x) < 0.5f && std::abs(arg.y - expected.y) < 0.5f;
}

TEST_F(CellItemMovingAnimatorTest, AProducedItemFliesToItsReservedCellAndLandsWhenTheFlightEnds)
{
    Cell* to = World.CellAt({2, 0, 0});
    const auto log = World.Factories.CellItems.CreateCellItem(ItemId::Log, 2);
    World.Board.ProduceResource(World.CellAt({0, 0, 0}), to, log);

    // The flight begins inside ProduceResource: no frame has run, yet the picture is up at the
    // source cell and the target is reserved.
    ASSERT_EQ(Animator.Flights().size(), 1u);
    const FlightView& picture = *Animator.Flights()[0];
    EXPECT_EQ(picture.Sprite(), Sprites.GetTile(ItemId::Log, 2));
    EXPECT_THAT(OnScreen(picture), NearPoint(CellOnScreen({0, 0, 0})));
    EXPECT_TRUE(to->IsBusy());

    Frames(250); // half way, at constant speed
    EXPECT_THAT(OnScreen(picture), NearPoint(Vector2{150, 250}));
    // 250 + 240 = 490 ms, one frame short of landing, so the cell is reserved but still empty. The
    // next 10 ms make it 500: the item takes the cell and the reservation ends.
    Frames(240);
    EXPECT_TRUE(to->IsEmpty());
    EXPECT_TRUE(to->IsBusy());
    Frames(10);
    EXPECT_EQ(to->CellItem(), log);
    EXPECT_FALSE(to->IsBusy());
    EXPECT_TRUE(Animator.Flights().empty());
    EXPECT_EQ(Pictures.CreatedCount(), 1u);
}

TEST_F(CellItemMovingAnimatorTest, ATapsProductsLandOnTheNearestFreeCellsSideBySide)
{
    World.SetEnergy(10.0f);
    const auto workshop = PlaceWorkshop({1, 1, 0});
    workshop->GetAttribute<IWorkshop>()->ProcessTap(); // two planks at the first step

    const std::vector<CellPosition> reserved = BusyCells();
    ASSERT_EQ(reserved.size(), 2u);
    EXPECT_EQ(Animator.Flights().size(), 2u) << "both fly at once";
    for (const CellPosition& cell : reserved)
    {
        // The sum of the two distances lets through the four side neighbours but not a diagonal:
        // (2, 2) gives 1 + 1 = 2 and fails.
        EXPECT_LE(std::abs(cell.x - 1) + std::abs(cell.y - 1), 1) << "next to the workshop";
    }

    // The flights overlap, so the time of one is enough for both.
    Frames(CellItemMovingAnimator::FlightDurationMs);
    for (const CellPosition& cell : reserved)
    {
        ASSERT_NE(World.CellAt(cell)->CellItem(), nullptr);
        EXPECT_EQ(World.CellAt(cell)->CellItem()->Id(), ItemId::WoodPlank);
    }
    EXPECT_TRUE(Animator.Flights().empty());
}

TEST_F(CellItemMovingAnimatorTest, AnItemLandingOnACellTakenMeanwhileGoesToTheNearestFreeCell)
{
    Cell* to = World.CellAt({3, 2, 0});
    World.Board.ProduceResource(World.CellAt({0, 0, 0}), to,
                                World.Factories.CellItems.CreateCellItem(ItemId::Log, 1));
    // The reservation does not stop World.Place, which is how the cell gets taken in mid-flight.
    const auto stone = World.Place({3, 2, 0}, ItemId::Stone, 1);
    Frames(CellItemMovingAnimator::FlightDurationMs);
    EXPECT_EQ(to->CellItem(), stone);
    // The stone keeps the cell, so a count of 1 means the log was neither lost nor doubled but
    // landed elsewhere.
    EXPECT_EQ(World.Board.GetCellItemsCount(ItemId::Log, 1), 1);
}

// A reward sent to a cell that was taken before it set off lands elsewhere, and leaves no
// reservation on the taken cell: a save would keep it there and bring the item back twice.
TEST_F(CellItemMovingAnimatorTest, AFlightToATakenCellLeavesNoReservationBehind)
{
    const auto stone = World.Place({3, 2, 0}, ItemId::Stone, 1);
    Cell* taken = World.CellAt({3, 2, 0});
    const auto reward = World.Factories.CellItems.CreateCellItem(ItemId::Log, 2);
    // Calls PlaceItem directly instead of going through the board, because the target here is
    // occupied before the flight is even asked for.
    Animator.Run(Animator.PlaceItem(reward, World.TileMap.CellToWorld({0, 0, 0}), *taken));
    Frames(CellItemMovingAnimator::FlightDurationMs + 100);
    EXPECT_EQ(taken->CellItem(), stone);
    EXPECT_EQ(taken->OccupiedBy(), nullptr);
    EXPECT_FALSE(taken->IsBusy());
    // Checked from the reward's side as well: it must know a cell of its own, and not the taken
    // one.
    ASSERT_NE(reward->Cell(), nullptr);
    EXPECT_NE(reward->Cell(), taken);
    EXPECT_EQ(World.Board.GetCellItemsCount(ItemId::Log, 2), 1);
}

TEST_F(CellItemMovingAnimatorTest, LevelupRewardsLandOneAfterTheOtherOnTheFirstFreeCells)
{
    World.Place({0, 0, 0}, ItemId::Stone, 1); // the first cell is taken
    // Leaving level 1 picks entry 1 of LevelsRewards; entry 0 is empty.
    World.Info().AcceptLevelup();             // level 2: the rewards of level 1

    struct Step
    {
        CellPosition Cell;
        ItemId Id;
        int32_t Level;
    };
    const Step steps[] = {
        {{1, 0, 0}, ItemId::Log, 2}, {{2, 0, 0}, ItemId::Log, 2}, {{3, 0, 0}, ItemId::Coin, 1}};
    // Each pass covers one flight: 490 ms with the cell still empty, then the landing frame. The
    // next reward has to take off within that same frame, because the next pass expects its
    // picture at the top left before any more time has run.
    for (size_t i = 0; i < std::size(steps); ++i)
    {
        const Step& step = steps[i];
        // One item in the air at a time, from the top left; the cells of it and of those still to
        // come stay reserved and empty, so nothing else can take them meanwhile.
        ASSERT_EQ(Animator.Flights().size(), 1u) << i;
        EXPECT_THAT(OnScreen(*Animator.Flights()[0]), NearPoint(Vector2{0, 0})) << i;
        // For i = 0 these are (1, 0), (2, 0) and (3, 0); for i = 2 only (3, 0) is left, since each
        // landing ends its own reservation.
        std::vector<CellPosition> waiting;
        for (size_t k = i; k < std::size(steps); ++k)
        {
            waiting.push_back(steps[k].Cell);
        }
        EXPECT_EQ(BusyCells(), waiting) << i;
        EXPECT_TRUE(World.CellAt(step.Cell)->IsEmpty()) << i;
        Frames(CellItemMovingAnimator::FlightDurationMs - 10);
        EXPECT_TRUE(World.CellAt(step.Cell)->IsEmpty()) << i;
        Frames(10);
        const auto& landed = World.CellAt(step.Cell)->CellItem();
        ASSERT_NE(landed, nullptr) << i;
        EXPECT_EQ(landed->Id(), step.Id) << i;
        EXPECT_EQ(landed->GetAttribute<IMergable>()->Level(), step.Level) << i;
    }
    EXPECT_TRUE(Animator.Flights().empty());
    EXPECT_EQ(Animator.PlacementsInProgress(), 0u);
    EXPECT_EQ(Pictures.CreatedCount(), 1u) << "one picture, reused";
}

TEST_F(CellItemMovingAnimatorTest, LevelupRewardsWithoutRoomAreLoggedNotForced)
{
    World.FillBoardLeaving(1);
    World.Info().AcceptLevelup();
    // Long enough for three flights in a row, so the second log and the coin are not merely late.
    Frames(3 * CellItemMovingAnimator::FlightDurationMs);
    EXPECT_EQ(World.Board.GetCellItemsCount(ItemId::Log, 2), 1) << "the one free cell got the first reward";
    EXPECT_EQ(World.Board.GetCellItemsCount(ItemId::Coin, 1), 0);
    EXPECT_TRUE(World.Log.Contains("No free cell left for the level-up reward Log"));
    EXPECT_TRUE(Animator.Flights().empty());
}

TEST_F(CellItemMovingAnimatorTest, ASaleSendsALevelFourCoinToTheTopOfTheScreen)
{
    const auto plank = World.Place({1, 1, 0}, ItemId::WoodPlank, 1);
    Selling.SellItem(plank, 5);
    EXPECT_TRUE(World.CellAt({1, 1, 0})->IsEmpty());
    ASSERT_EQ(Animator.Flights().size(), 1u);
    const FlightView& coin = *Animator.Flights()[0];
    EXPECT_EQ(coin.Sprite(), Sprites.GetTile(ItemId::Coin, CellItemMovingAnimator::SaleCoinLevel));
    EXPECT_THAT(OnScreen(coin), NearPoint(CellOnScreen({1, 1, 0})));
    // At 490 ms the coin is 0.98 of the way from (150, 150) to (280, 30), which is (277.4, 32.4).
    // This is the last step at which it can be measured, as the landing frame takes the picture
    // away.
    Frames(CellItemMovingAnimator::FlightDurationMs - 10);
    // 70 % of the width, 90 % of the height from the bottom.
    EXPECT_THAT(OnScreen(coin),
                NearPoint(Platform::Lerp(CellOnScreen({1, 1, 0}), Vector2{0.7f * 400, 0.1f * 300}, 0.98f)));
    Frames(10);
    EXPECT_TRUE(Animator.Flights().empty());
    EXPECT_EQ(World.Board.GetCellItemsCount(ItemId::Coin, 4), 0) << "only a picture";
}

TEST_F(CellItemMovingAnimatorTest, AFlightKeepsToTheScreenWhenTheCameraMoves)
{
    const auto plank = World.Place({0, 0, 0}, ItemId::WoodPlank, 1);
    Selling.SellItem(plank, 1);
    const FlightView& coin = *Animator.Flights()[0];
    Frames(250);
    // OnScreen reads through the moved camera, so the coin's world position has to shift with the
    // pan for its screen path to hold. At 490 ms that path, from (50, 250) to (280, 30), is at
    // (275.4, 34.4).
    Camera.SetPosition({5, 5, -10}); // the player pans while the coin flies
    Frames(240);
    EXPECT_THAT(OnScreen(coin), NearPoint(Vector2{50 + 0.98f * 230, 250 - 0.98f * 220}));
}

TEST_F(CellItemMovingAnimatorTest, AMagicFlowersLevelUpSendsAStarToTheCellItUnlocks)
{
    // Sprites and Animator are already built, so this name counts only because it is read when the
    // star takes off.
    World.Content().Game._unlockStar = "UnlockStar";
    World.Place({3, 2, 0}, ItemId::Log, 1);
    // The only cell this test locks, and so the one the flower's level-up has to find.
    World.CellAt({3, 2, 0})->Lock();
    const auto flower = World.Place({0, 0, 0}, ItemId::MagicFlower, 1);
    flower->ConvertToMagicFlower();

    flower->GetAttribute<IMergable>()->LevelUp();
    ASSERT_EQ(Animator.Flights().size(), 1u);
    const FlightView& star = *Animator.Flights()[0];
    EXPECT_EQ(star.Sprite(), "UnlockStar");
    EXPECT_THAT(OnScreen(star), NearPoint(CellOnScreen({0, 0, 0})));
    // Half of this flight's 1000 ms: the midpoint of (50, 250) and (350, 50) is (200, 150).
    Frames(500);
    EXPECT_THAT(OnScreen(star), NearPoint((CellOnScreen({0, 0, 0}) + CellOnScreen({3, 2, 0})) * 0.5f))
        << "a slower flight: one second";
    EXPECT_TRUE(World.CellAt({3, 2, 0})->IsLocked());
    Frames(500);
    EXPECT_TRUE(Animator.Flights().empty());
    EXPECT_FALSE(World.CellAt({3, 2, 0})->IsLocked()) << "the star arrives as the lock ends";
}

TEST_F(CellItemMovingAnimatorTest, AShrunkPictureComesBackAtFullSize)
{
    const auto coin = World.Place({0, 0, 0}, ItemId::Coin, 1);
    // The zero is the delay, so the coin takes off inside the call; the final true asks for the
    // shrink after the flight.
    auto collect =
        Animator.AnimatedMoveItem(coin, World.TileMap.CellToWorld({0, 0, 0}), Vector3{9, 9, 0}, 0.0f, true);
    // An item on the board leaves it when its flight starts.
    EXPECT_EQ(World.CellAt({0, 0, 0})->CellItem(), nullptr);
    // The flight takes the first 500 ms and the rest falls within the shrink, so the scale is
    // strictly between 0 and 1. The next 500 ms are enough to finish it.
    Frames(CellItemMovingAnimator::FlightDurationMs + 500);
    ASSERT_EQ(Animator.Flights().size(), 1u);
    EXPECT_GT(Animator.Flights()[0]->Scale, 0.0f);
    EXPECT_LT(Animator.Flights()[0]->Scale, 1.0f);
    Frames(500);
    EXPECT_TRUE(collect.IsCompleted());
    ASSERT_EQ(Pictures.CreatedCount(), 1u);

    // Takes the picture that has just shrunk away. If its scale were not put back to 1, this coin
    // would fly too small to see.
    auto coinFlight = Animator.AnimatedMoveItem(ItemId::Coin, 4, Vector3{}, Vector3{1, 1, 0}, 0.0f);
    ASSERT_EQ(Animator.Flights().size(), 1u);
    EXPECT_FLOAT_EQ(Animator.Flights()[0]->Scale, 1.0f);
    EXPECT_EQ(Pictures.CreatedCount(), 1u); // the same picture, reused
    Frames(CellItemMovingAnimator::FlightDurationMs);
    EXPECT_TRUE(coinFlight.IsCompleted());
}

TEST_F(CellItemMovingAnimatorTest, ADelayedFlightTakesTheItemOffOnlyWhenItStarts)
{
    const auto plank = World.Place({2, 1, 0}, ItemId::WoodPlank, 1);
    // The delay is in seconds: with 1.0 the plank is still on its cell at 990 ms and leaves it at
    // 1000.
    Animator.AnimatedMoveWithoutWaiting(plank, World.TileMap.CellToWorld({2, 1, 0}), Vector3{}, 1.0f);
    Frames(990);
    EXPECT_EQ(World.CellAt({2, 1, 0})->CellItem(), plank);
    EXPECT_TRUE(Animator.Flights().empty());
    Frames(10);
    EXPECT_TRUE(World.CellAt({2, 1, 0})->IsEmpty());
    EXPECT_EQ(Animator.Flights().size(), 1u);
    Frames(CellItemMovingAnimator::FlightDurationMs);
    EXPECT_EQ(Animator.PlacementsInProgress(), 0u);
}

TEST_F(CellItemMovingAnimatorTest, DisposedItFollowsNothingDestroyedItReturnsItsPicturesAndTouchesNothing)
{
    Cell* to = World.CellAt({2, 2, 0});
    {
        // Both animators follow the same board and draw from the same pool, so the fixture's one
        // is disposed before the product is made. The single picture then belongs to shortLived.
        CellItemMovingAnimator shortLived{Services()};
        Animator.Dispose(); // only the short-lived one follows the board now
        World.Board.ProduceResource(World.CellAt({0, 0, 0}), to,
                                    World.Factories.CellItems.CreateCellItem(ItemId::Log, 1));
        EXPECT_EQ(shortLived.Flights().size(), 1u);
    }
    // The scope ended in mid-flight, so an empty pool means the destructor gave the picture back.
    EXPECT_TRUE(Pictures.Active().empty());
    // Runs the time the flight would have taken, to show that no landing reaches the cell once its
    // animator is gone.
    Frames(CellItemMovingAnimator::FlightDurationMs);
    EXPECT_TRUE(to->IsEmpty());

    // Animator is disposed but still exists, so it is the one that could react to this level-up
    // and sale.
    World.Info().AcceptLevelup();
    Selling.SellItem(World.Place({1, 1, 0}, ItemId::WoodPlank, 1), 1);
    EXPECT_TRUE(Pictures.Active().empty());
}

} // namespace
} // namespace Hearthly::Merge
