#include "GameController/FlightView.h"
#include "GameController/SpritesConfigAggregator.h"
#include "GameModel/Workshop.h"
#include "GameView/CellItemMovingAnimator.h"
#include "Platform/Tween/Tweener.h"

#include "Support/GameModelFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace Hearthly::Merge
{
namespace
{

using Platform::CellPosition;
using Platform::Vector3;

class CellItemMovingAnimatorTest : public ::testing::Test
{
protected:
    CellItemMovingAnimatorTest() { World.AddCells(4, 3); }

    // One frame of the game: the run loop, then the tweens.
    void Frames(int64_t ms)
    {
        for (int64_t t = 0; t < ms; t += 10)
        {
            World.Loop.AdvanceBy(10);
            Tweener.Update(10.0f);
        }
    }

    std::shared_ptr<CellItem> PlaceWorkshop(CellPosition cell)
    {
        auto item = World.Factories.CellItems.Create();
        item->Init(ItemId::Log);
        item->ConvertToWorkshop();
        World.Place(cell, item);
        return item;
    }

    Testing::GameModelWorld World;
    SpritesConfigAggregator Sprites{World.Pack().Game, World.Pack().Chests, World.Pack().RemoveTypes};
    Platform::Tweener Tweener;
    FlightView::Pool Pictures{&Tweener};
    CellItemMovingAnimator Animator{World.Board,   World.TileMap, Sprites,
                                    Pictures,      Tweener,       World.Loop,
                                    World.Factories.Workshops.WorkshopCreated, World.Log};
};

TEST_F(CellItemMovingAnimatorTest, AProducedItemFliesToItsReservedCellAndLandsWhenTheFlightEnds)
{
    Cell* from = World.CellAt({0, 0, 0});
    Cell* to = World.CellAt({2, 0, 0});
    const auto log = World.Factories.CellItems.CreateCellItem(ItemId::Log, 2);
    World.Board.ProduceResource(from, to, log);

    ASSERT_EQ(Animator.Flights().size(), 1u);
    const FlightView& picture = *Animator.Flights()[0];
    EXPECT_EQ(picture.Sprite(), Sprites.GetTile(ItemId::Log, 2));
    EXPECT_EQ(picture.Position, World.TileMap.CellToWorld({0, 0, 0}));
    EXPECT_TRUE(to->IsBusy());

    Frames(250);
    // Half way, at constant speed.
    EXPECT_NEAR(picture.Position.x, (World.TileMap.CellToWorld({0, 0, 0}).x + World.TileMap.CellToWorld({2, 0, 0}).x) / 2,
                0.05f);
    EXPECT_TRUE(to->IsEmmpty());
    Frames(240);
    EXPECT_TRUE(to->IsEmmpty());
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

    std::set<CellPosition> reserved;
    for (const auto& cell : World.Board.Cells())
    {
        if (cell->IsBusy())
        {
            reserved.insert(cell->Position());
        }
    }
    ASSERT_EQ(reserved.size(), 2u);
    EXPECT_EQ(Animator.Flights().size(), 2u);
    for (const CellPosition& cell : reserved)
    {
        EXPECT_LE(std::abs(cell.x - 1) + std::abs(cell.y - 1), 1) << "next to the workshop";
    }

    World.Loop.AdvanceBy(CellItemMovingAnimator::FlightDurationMs);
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
    World.Board.ProduceResource(World.CellAt({0, 0, 0}), to, World.Factories.CellItems.CreateCellItem(ItemId::Log, 1));
    const auto stone = World.Place({3, 2, 0}, ItemId::Stone, 1);
    World.Loop.AdvanceBy(CellItemMovingAnimator::FlightDurationMs);
    EXPECT_EQ(to->CellItem(), stone);
    EXPECT_EQ(World.Board.GetCellItemsCount(ItemId::Log, 1), 1);
}

TEST_F(CellItemMovingAnimatorTest, AShrunkPictureComesBackAtFullSize)
{
    const auto coin = World.Place({0, 0, 0}, ItemId::Coin, 1);
    auto collect = Animator.AnimatedMoveItem(coin, World.TileMap.CellToWorld({0, 0, 0}), Vector3{9, 9, 0}, 0.0f, true);
    // An item on the board leaves it when its flight starts.
    EXPECT_EQ(World.CellAt({0, 0, 0})->CellItem(), nullptr);
    Frames(CellItemMovingAnimator::FlightDurationMs + CellItemMovingAnimator::ShrinkDurationMs);
    EXPECT_TRUE(collect.IsCompleted());
    ASSERT_EQ(Pictures.CreatedCount(), 1u);

    auto coinFlight = Animator.AnimatedMoveItem(ItemId::Coin, 4, Vector3{}, Vector3{1, 1, 0}, 0.0f);
    ASSERT_EQ(Animator.Flights().size(), 1u);
    EXPECT_FLOAT_EQ(Animator.Flights()[0]->Scale, 1.0f);
    EXPECT_EQ(Pictures.CreatedCount(), 1u); // the same picture, reused
    World.Loop.AdvanceBy(CellItemMovingAnimator::FlightDurationMs);
    EXPECT_TRUE(coinFlight.IsCompleted());
}

TEST_F(CellItemMovingAnimatorTest, DestroyedMidFlightItReturnsItsPicturesAndTouchesNothing)
{
    Cell* to = World.CellAt({2, 2, 0});
    {
        CellItemMovingAnimator shortLived{World.Board,   World.TileMap, Sprites,
                                          Pictures,      Tweener,       World.Loop,
                                          World.Factories.Workshops.WorkshopCreated, World.Log};
        Animator.Dispose(); // only the short-lived one follows the board now
        World.Board.ProduceResource(World.CellAt({0, 0, 0}), to, World.Factories.CellItems.CreateCellItem(ItemId::Log, 1));
        EXPECT_EQ(shortLived.Flights().size(), 1u);
    }
    EXPECT_TRUE(Pictures.Active().empty());
    Frames(CellItemMovingAnimator::FlightDurationMs);
    EXPECT_TRUE(to->IsEmmpty());
}

} // namespace
} // namespace Hearthly::Merge
