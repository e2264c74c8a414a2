#include "SaveSystem/BoardSnapshot.h"

#include "GameModel/CellLocker.h"
#include "GameModel/Mergable.h"
#include "SaveSystem/GridJsonWriter.h"
#include "Support/GameModelFixture.h"

#include <gtest/gtest.h>

namespace Hearthly::Merge::Save
{
namespace
{

using Testing::GameModelFixture;

class BoardSnapshotTest : public GameModelFixture
{
protected:
    std::shared_ptr<CellItem> Fresh(ItemId id, int32_t level = 0)
    {
        auto item = World.Factories.CellItems.Create();
        item->Init(id);
        if (level > 0)
        {
            item->MakeMergable();
            item->GetAttribute<Mergable>()->SetLevelDirectly(level);
        }
        return item;
    }

    std::string Written()
    {
        BoardSnapshot snapshot;
        snapshot.Take(World.Board);
        return snapshot.Write();
    }
};

// The save loop writes the copy on a worker while the game plays on: what the board does after the
// copy is taken is not in its text.
TEST_F(BoardSnapshotTest, WritesTheBoardAsItWasWhenTaken)
{
    World.AddCells(3, 2);
    auto log = World.Place({0, 0, 0}, ItemId::Log, 2);
    World.Place({1, 0, 0}, ItemId::Stone, 1);
    const std::string before = GridJsonWriter::GetGridJson(World.Board);
    BoardSnapshot snapshot;
    snapshot.Take(World.Board);

    log->GetAttribute<Mergable>()->SetLevelDirectly(4);
    World.Board.SetCellItem({2, 1, 0}, log);
    World.Board.ClearCell({0, 0, 0});
    World.CellAt({1, 0, 0})->Lock();
    World.Board.GetCell({2, 0, 0})->Occupy(Fresh(ItemId::Clay, 1));

    ASSERT_NE(GridJsonWriter::GetGridJson(World.Board), before);
    EXPECT_EQ(snapshot.Write(), before);
}

// The kept items of lockers are copied after their holder's attributes: each locker must still
// write its own, however deep and wherever it sits among the other attributes.
TEST_F(BoardSnapshotTest, LockersAmongOtherAttributesKeepTheirOwnItems)
{
    auto inner = Fresh(ItemId::Stone, 3);
    auto middle = Fresh(ItemId::LockedCellMarker, 2);
    middle->MakeDraggable();
    middle->MakeCellLocker()->SetLockedCellItem(inner);
    auto outer = Fresh(ItemId::LockedCellMarker, 1);
    outer->MakeCellLocker()->SetLockedCellItem(middle);
    outer->MakeDraggable();
    World.Place({0, 0, 0}, outer);
    // An empty locker next to a full one on another cell.
    auto empty = Fresh(ItemId::LockedCellMarker);
    empty->MakeCellLocker();
    World.Place({1, 0, 0}, empty);
    World.Board.GetCell({1, 0, 0})->Occupy(Fresh(ItemId::Log, 5));

    EXPECT_EQ(Written(), GridJsonWriter::GetGridJson(World.Board));
}

// One snapshot serves every save point: a board taken again leaves nothing of the one before.
TEST_F(BoardSnapshotTest, ATakenAgainSnapshotHoldsOnlyTheNewBoard)
{
    World.AddCells(4, 4);
    for (int x = 0; x < 4; ++x)
        World.Place({x, 0, 0}, ItemId::Log, x + 1);
    auto marker = Fresh(ItemId::LockedCellMarker);
    marker->MakeCellLocker()->SetLockedCellItem(Fresh(ItemId::Stone, 2));
    World.Place({0, 1, 0}, marker);
    BoardSnapshot snapshot;
    snapshot.Take(World.Board);
    ASSERT_EQ(snapshot.Write(), GridJsonWriter::GetGridJson(World.Board));

    for (int x = 1; x < 4; ++x)
        World.Board.ClearCell({x, 0, 0});
    World.Board.ClearCell({0, 1, 0});
    World.Place({3, 3, 0}, ItemId::Clay, 2);
    snapshot.Take(World.Board);
    EXPECT_EQ(snapshot.Write(), GridJsonWriter::GetGridJson(World.Board));
}

} // namespace
} // namespace Hearthly::Merge::Save
