/*
 * Checks how a magic flower's level-up ends the lock of a board cell one second later, and what
 * happens when flower, cell or lock disappears meanwhile. The fixture locks three cells under
 * marker items, and Flower adds subscribed flowers whose announcements collect in Unlocked. A
 * level-up announces its cell at once and enters it in the list shared through the factories. The
 * lock itself ends when World.Loop is advanced, so tests must move that clock by hand before they
 * look at the cells.
 */
#include "GameModel/CellLocker.h"
#include "GameModel/MagicFlowerAttribute.h"
#include "GameModel/Mergable.h"
#include "Support/GameModelFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

using namespace Hearthly::Merge;
using namespace Hearthly::Merge::Testing;
using Hearthly::Platform::CellPosition;
using ::testing::ElementsAre;

namespace
{

// A 4 x 2 board whose cells (2, 0), (3, 0) and (1, 1) are locked under markers, and magic flowers.
class LockedCellsTest : public GameModelFixture
{
protected:
    void SetUp() override
    {
        World.AddCells(4, 2);
        for (CellPosition position : {CellPosition{2, 0, 0}, CellPosition{3, 0, 0}, CellPosition{1, 1, 0}})
        {
            auto marker = World.Factories.CellItems.Create();
            marker->Init(ItemId::LockedCellMarker);
            marker->MakeCellLocker();
            World.Place(position, marker);
            // Marker and lock are separate: the lock can end while the marker item stays on the
            // cell, as the first test expects.
            World.CellAt({position.x, position.y})->Lock();
        }
    }

    // The conversion has to come before the subscription, because it supplies the attribute whose
    // event is followed.
    std::shared_ptr<CellItem> Flower(CellPosition position)
    {
        auto flower = World.Place(position, ItemId::MagicFlower, 1);
        flower->ConvertToMagicFlower();
        _connections += flower->GetAttribute<IMagicFlowerAttribute>()->CellItemUnlocked().Subscribe(
            [this](const std::shared_ptr<ICellItem>& f, const std::shared_ptr<ICellItem>& item) {
                Unlocked.emplace_back(f, item);
            });
        return flower;
    }

    bool IsLocked(int x, int y) const { return World.CellAt({x, y})->IsLocked(); }

    // Pairs of the flower and the item on the chosen cell. The shared pointers keep both alive
    // until the list is cleared.
    std::vector<std::pair<std::shared_ptr<ICellItem>, std::shared_ptr<ICellItem>>> Unlocked;

private:
    Hearthly::Platform::Subscriptions _connections;
};

} // namespace

TEST_F(LockedCellsTest, ALevelUpEndsTheLockOfTheFirstLockedCellAfterOneSecond)
{
    auto flower = Flower({0, 0});
    int cellUnlocked = 0;
    auto a = World.CellAt({2, 0})->Unlocked().Subscribe([&] { ++cellUnlocked; });

    flower->GetAttribute<IMergable>()->LevelUp();

    ASSERT_EQ(Unlocked.size(), 1u);
    EXPECT_EQ(Unlocked[0].first, flower);
    EXPECT_EQ(Unlocked[0].second, World.CellAt({2, 0})->CellItem());
    EXPECT_EQ(World.Factories.CellsBeingUnlocked().Count(), 1u);
    // 999 and then 1 pin the end of the lock to exactly 1000, neither earlier nor later.
    World.Loop.AdvanceBy(999);
    EXPECT_TRUE(IsLocked(2, 0));
    World.Loop.AdvanceBy(1);
    EXPECT_FALSE(IsLocked(2, 0));
    EXPECT_EQ(cellUnlocked, 1);
    EXPECT_TRUE(IsLocked(3, 0));
    EXPECT_EQ(World.CellAt({2, 0})->CellItem()->Id(), ItemId::LockedCellMarker) << "the marker stays";
    EXPECT_EQ(World.Factories.CellsBeingUnlocked().Count(), 0u);
    a.Disconnect();
}

TEST_F(LockedCellsTest, TwoFlowersLevellingUpAtOnceUnlockTwoDifferentCells)
{
    auto first = Flower({0, 0});
    auto second = Flower({1, 0});
    first->GetAttribute<IMergable>()->LevelUp();
    // Cell (2, 0) is still locked at this point, so the second flower must pass over a cell
    // already being unlocked and take (3, 0).
    second->GetAttribute<IMergable>()->LevelUp();
    World.Loop.AdvanceBy(1000);
    EXPECT_FALSE(IsLocked(2, 0));
    EXPECT_FALSE(IsLocked(3, 0));
    EXPECT_TRUE(IsLocked(1, 1));
    ASSERT_EQ(Unlocked.size(), 2u);
    EXPECT_EQ(Unlocked[1].first, second);
}

TEST_F(LockedCellsTest, WithNoLockedCellLeftALevelUpDoesNothing)
{
    for (auto position : {CellPosition{2, 0, 0}, CellPosition{3, 0, 0}, CellPosition{1, 1, 0}})
    {
        // The locks must end here without leaving anything in the loop, or the count of pending
        // entries below would not be zero.
        World.CellAt({position.x, position.y})->Unlock(0);
    }
    auto flower = Flower({0, 0});
    flower->GetAttribute<IMergable>()->LevelUp();
    EXPECT_TRUE(Unlocked.empty());
    EXPECT_EQ(World.Loop.PendingCount(), 0u);
}

TEST_F(LockedCellsTest, AnUnlockThatHasStartedFinishesWhenTheFlowerIsGone)
{
    auto flower = Flower({0, 0});
    flower->GetAttribute<IMergable>()->LevelUp();
    // Merged away or stored within the second.
    World.Board.ClearCell({0, 0, 0});
    std::weak_ptr<ICellItem> watched = flower;
    flower.reset();
    // The recorded pair owns the flower too, so without this the weak pointer could not expire.
    Unlocked.clear();
    ASSERT_TRUE(watched.expired());

    World.Loop.AdvanceBy(1000);
    EXPECT_FALSE(IsLocked(2, 0));
    EXPECT_EQ(World.Factories.CellsBeingUnlocked().Count(), 0u);
}

TEST_F(LockedCellsTest, ACellClearedFromTheBoardDuringItsUnlockLeavesTheSharedList)
{
    auto flower = Flower({0, 0});
    flower->GetAttribute<IMergable>()->LevelUp();
    World.Board.Clear();
    // One step is far short of the full 1000, so the list empties because the board was cleared,
    // not because the unlock finished.
    World.Loop.AdvanceBy(1);
    EXPECT_EQ(World.Factories.CellsBeingUnlocked().Count(), 0u) << "no stale cell is left to be skipped";
    EXPECT_EQ(World.Loop.PendingCount(), 0u);
}

TEST_F(LockedCellsTest, ADisposedFlowerNoLongerFollowsLevelUps)
{
    auto flower = Flower({0, 0});
    flower->GetAttribute<MagicFlowerAttribute>()->Dispose();
    flower->GetAttribute<IMergable>()->LevelUp();
    EXPECT_TRUE(Unlocked.empty());
}

TEST_F(LockedCellsTest, AFlowerFollowsTheMergableItHadWhenItJoinedTheItem)
{
    // Converting an item without a mergable gives a flower that never unlocks anything.
    auto bare = World.Factories.CellItems.Create();
    bare->Init(ItemId::MagicFlower);
    bare->ConvertToMagicFlower();
    // The mergable arrives after the conversion, so nothing follows it. Three locked cells are
    // available, so the zero count is not for want of a candidate.
    bare->MakeMergable()->LevelUp();
    EXPECT_EQ(World.Factories.CellsBeingUnlocked().Count(), 0u);
}

TEST_F(LockedCellsTest, TheLockerHoldsTheHiddenItemAndTellsWhenItIsUnlocked)
{
    auto marker = World.CellAt({3, 0})->CellItem();
    auto locker = marker->GetAttribute<ICellLocker>();
    ASSERT_NE(locker, nullptr);
    EXPECT_EQ(locker->LockedCellItem(), nullptr);
    auto hidden = World.Factories.CellItems.CreateCellItem(ItemId::ChestWood, 1);
    locker->SetLockedCellItem(hidden);
    EXPECT_EQ(locker->LockedCellItem(), hidden);

    int unlocked = 0;
    auto a = locker->Unlocked().Subscribe([&](ICellLocker& l) {
        ++unlocked;
        EXPECT_EQ(&l, locker.get());
    });
    // Unlocking the locker directly raises its event at once, without advancing the loop.
    locker->Unlock();
    EXPECT_EQ(unlocked, 1);
    a.Disconnect();
}
