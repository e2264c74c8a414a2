/*
 * Pins down the board's contract: which events a change raises and in what order, which cells
 * count as free, how ties between equally near cells are settled, and how delayed unlocks end. The
 * fixture makes real items through factories that need the grid, so the grid gets its item factory
 * afterwards. Tests record events in a trace or a counter and compare it with the expected order.
 * The list of free cells is cached: a board change marks it stale, while adding a cell or gaining
 * a level does not, so several tests call OnStateChanged before counting.
 */
#include "GameModel/Grid.h"
#include "Config/GameConfig.h"
#include "Config/AsteroidsConfig.h"
#include "Config/ChestsConfig.h"
#include "GameMessageSystem/GameMessages.h"
#include "GameModel/Cell.h"
#include "GameModel/CellHelper.h"
#include "GameModel/GameModelFactories.h"
#include "Platform/CapturingLog.h"
#include "Platform/Localisation.h"
#include "Platform/ManualClock.h"
#include "Platform/Scheduler.h"
#include "Platform/ScriptedRandom.h"
#include "Platform/TileMap.h"
#include "PlayerStats/PlayerStats.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace Hearthly::Merge;
using Hearthly::Platform::CapturingLog;
using Hearthly::Platform::CellPosition;
using Hearthly::Platform::Localisation;
using Hearthly::Platform::ManualClock;
using Hearthly::Platform::Scheduler;
using Hearthly::Platform::ScopedConnection;
using Hearthly::Platform::ScriptedRandom;
using Hearthly::Platform::Task;
using Hearthly::Platform::TileMap;
using Hearthly::Platform::Vector3;
using ::testing::ElementsAre;

namespace
{

// A board with real items and the manual clock; cells are added by the tests.
class GridTest : public ::testing::Test
{
  public:
    // The grid and the factories refer to each other, so the grid is built first and is handed the
    // item factory here, once both exist. CellHelper keeps its services outside the fixture, which
    // is why the destructor resets it.
    GridTest()
    {
        grid.SetCellItemsFactory(factories.CellItems);
        CellHelper::Init(stats, tilemap);
    }
    ~GridTest() override
    {
        // The items go before the factories and services they were made with.
        grid.Clear();
        CellHelper::Reset();
    }

    // Makes an item that is not on the board yet. Level 0 leaves the mergable attribute off
    // altogether, which stands for kinds without levels; draggable decides on its own whether the
    // item can be moved.
    std::shared_ptr<CellItem> Item(ItemId id, int level = 1, bool draggable = true)
    {
        auto item = factories.CellItems.Create();
        item->Init(id);
        if (level > 0)
        {
            item->MakeMergable();
            item->GetAttribute<Mergable>()->SetLevelDirectly(level);
        }
        if (draggable)
        {
            item->MakeDraggable();
        }
        return item;
    }

    // Places a new item and returns it. The cell need not exist, because SetCellItem creates a
    // missing one; tests with scattered positions rely on that.
    std::shared_ptr<CellItem> Put(CellPosition position, ItemId id, int level = 1, bool draggable = true)
    {
        auto item = Item(id, level, draggable);
        grid.SetCellItem(position, item);
        return item;
    }

    // A w x h block of empty cells added row by row, left to right.
    void AddBlock(int w, int h)
    {
        // The order matters beyond tidiness: searches settle equal distances by the order in which
        // cells were added, so in these blocks a lower row wins first, then a lower column.
        for (int y = 0; y < h; ++y)
        {
            for (int x = 0; x < w; ++x)
            {
                grid.AddCell({x, y, 0});
            }
        }
    }

    // Members are built in this order and destroyed in reverse. Each service must stand above the
    // ones that take it by reference: the clock above the loop, the grid above the factories.
    Config::GameConfig config;
    Config::ChestsConfig chests;
    Config::AsteroidsConfig asteroids;
    Localisation localisation;
    GameMessages messages{localisation};
    ManualClock clock;
    Scheduler loop{clock};
    CapturingLog log;
    ScriptedRandom random;
    PlayerStats stats;
    TileMap tilemap;
    Grid grid{config, chests, asteroids, nullptr, messages, localisation, loop, log, random};
    GameModelFactories factories{grid,         config, chests, stats,  messages,
                                 localisation, loop,   clock,  random, log};
};

TEST_F(GridTest, NewCellIsOpenEmptyUnlockedAndInteractiveWhateverItIsToldAtConstruction)
{
    // The last argument asks for a cell that is not interactive, yet the new cell reports that it
    // is.
    Cell cell(3, -2, &grid, false);
    EXPECT_EQ(cell.Position(), (CellPosition{3, -2, 0}));
    EXPECT_TRUE(cell.IsInteractive());
    EXPECT_EQ(cell.OpenLevel(), 0);
    EXPECT_TRUE(cell.IsEmpty());
    EXPECT_FALSE(cell.IsBusy());
    EXPECT_FALSE(cell.IsLocked());
}

TEST_F(GridTest, AddCellKeepsTheFirstCellOfAPositionAndRaisesNothing)
{
    int changes = 0;
    ScopedConnection sub = grid.StateChanged().Subscribe([&] { ++changes; });
    Cell* first = grid.AddCell({1, 1, 0});
    ASSERT_NE(first, nullptr);
    // A second cell for the same position is refused with nullptr, not answered with the existing
    // cell, so callers can't use AddCell as a lookup.
    EXPECT_EQ(grid.AddCell({1, 1, 0}), nullptr);
    EXPECT_EQ(grid.CellsCount(), 1u);
    EXPECT_EQ(grid.GetCell(CellPosition{1, 1, 0}), first);
    EXPECT_EQ(changes, 0);
}

TEST_F(GridTest, SetCellItemRaisesItsEventsInOrderAndCreatesAMissingCell)
{
    std::vector<std::string> trace;
    auto item = Item(ItemId::Log, 2);
    ScopedConnection s1 =
        item->PositionChanged().Subscribe([&](auto) { trace.push_back("item.PositionChanged"); });
    ScopedConnection s2 = item->StateChanged().Subscribe([&](auto) { trace.push_back("item.StateChanged"); });
    ScopedConnection s3 = grid.CellItemSet().Subscribe([&](auto) { trace.push_back("grid.CellItemSet"); });
    ScopedConnection s4 = grid.StateChanged().Subscribe([&] { trace.push_back("grid.StateChanged"); });

    // No cell was added at this position. The item learns its position before the board reports
    // the change, and its own StateChanged comes last, after the board's listeners have run.
    grid.SetCellItem({4, 5, 0}, item);

    Cell* cell = grid.GetCell(CellPosition{4, 5, 0});
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->CellItem(), item);
    EXPECT_EQ(item->Cell(), cell);
    EXPECT_THAT(trace, ElementsAre("item.PositionChanged", "grid.CellItemSet", "grid.StateChanged",
                                   "item.StateChanged"));
}

TEST_F(GridTest, SettingAnItemClearsTheReservationAndANullItemKeepsTheOldOne)
{
    Cell* cell = grid.AddCell({0, 0, 0});
    auto old = Put({0, 0, 0}, ItemId::Log);
    auto flying = Item(ItemId::Stone);
    // A cell can hold one item and be reserved for another at the same time; IsBusy speaks of the
    // reservation, not of the item.
    cell->Occupy(flying);
    EXPECT_TRUE(cell->IsBusy());
    EXPECT_EQ(cell->OccupiedBy(), flying);

    // Called on the cell, a null item just drops the reservation and leaves the old item in place.
    // The same null passed through the grid below is also logged as an error.
    cell->SetCellItem(nullptr);
    EXPECT_FALSE(cell->IsBusy());
    EXPECT_EQ(cell->OccupiedBy(), nullptr);
    EXPECT_EQ(cell->CellItem(), old);

    grid.SetCellItem({0, 0, 0}, nullptr);
    EXPECT_EQ(cell->CellItem(), old);
    EXPECT_FALSE(log.Errors().empty()) << "a missing item is refused with an error line";
}

TEST_F(GridTest, ProduceResourceReservesTheCellThenTellsTheAnimator)
{
    Cell* source = grid.AddCell({0, 0, 0});
    Cell* destination = grid.AddCell({1, 0, 0});
    auto item = Item(ItemId::Apple, 0);
    std::vector<std::string> trace;
    ScopedConnection s1 =
        grid.CellOccupied().Subscribe([&](Cell* c) { trace.push_back(c == destination ? "occupied" : "?"); });
    ScopedConnection s2 = grid.StateChanged().Subscribe([&] { trace.push_back("state"); });
    ScopedConnection s3 = grid.ItemProduced().Subscribe(
        [&](auto produced, Cell* from, Cell* to)
        {
            // Four conditions are folded into one word, so the trace check fails if the item, the
            // source, the destination or the reservation is wrong at the time of the event.
            trace.push_back(
                produced == item && from == source && to == destination && to->IsBusy() ? "produced" : "?");
        });
    EXPECT_EQ(grid.FreeCellsCount(), 2);

    // The destination is reserved but stays empty until the item lands, so the free count goes
    // from 2 to 1 although no cell holds an item.
    grid.ProduceResource(source, destination, item);

    EXPECT_THAT(trace, ElementsAre("occupied", "state", "produced"));
    EXPECT_TRUE(destination->IsEmpty()) << "the item is not on the board before its flight";
    EXPECT_EQ(grid.FreeCellsCount(), 1);
}

TEST_F(GridTest, RemoveItemFromGridTellsFirstThenClearsTheCell)
{
    auto item = Put({2, 2, 0}, ItemId::Log);
    std::vector<std::string> trace;
    ScopedConnection s1 = grid.CellItemRemovedFromGrid().Subscribe(
        [&](auto removed)
        {
            // The handler looks the item up on the board, which proves that listeners are told
            // while the item is still on its cell.
            trace.push_back(
                removed == item && grid.GetCell(CellPosition{2, 2, 0})->CellItem() == item ? "removed" : "?");
        });
    ScopedConnection s2 = grid.StateChanged().Subscribe([&] { trace.push_back("state"); });

    grid.RemoveItemFromGrid(item);

    EXPECT_THAT(trace, ElementsAre("removed", "state"));
    EXPECT_TRUE(grid.GetCell(CellPosition{2, 2, 0})->IsEmpty());
}

TEST_F(GridTest, RemovingAnItemThatWasAlreadyTakenOffNeverWipesTheItemNowOnItsOldCell)
{
    auto old = Put({0, 0, 0}, ItemId::Log);
    grid.ClearCell({0, 0, 0}); // the item is not told: it still names its old cell
    auto newcomer = Put({0, 0, 0}, ItemId::Stone);

    // The old item still points at the cell where the newcomer stands. The removal has to compare
    // the cell's item with the one it was given, or it would wipe the newcomer.
    grid.RemoveItemFromGrid(old);

    EXPECT_EQ(grid.GetCell(CellPosition{0, 0, 0})->CellItem(), newcomer);
    EXPECT_TRUE(log.ContainsPart("no longer on cell"));
}

TEST_F(GridTest, ClearCellOnAMissingPositionIsRefusedWithoutRaising)
{
    int changes = 0;
    ScopedConnection sub = grid.StateChanged().Subscribe([&] { ++changes; });
    grid.ClearCell({9, 9, 0});
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(log.Errors().empty());
}

TEST_F(GridTest, ClearRemovesEveryCellDetachesItsItemsAndKeepsCharacterPositions)
{
    AddBlock(2, 2);
    auto item = Put({0, 0, 0}, ItemId::Log);
    grid.SetDogPosition({1, 2, 0});
    // Four cells with one item leave three free. Counting here also fills the cached list, which
    // the check for 0 after Clear depends on.
    EXPECT_EQ(grid.FreeCellsCount(), 3);
    int deinitialized = 0;
    ScopedConnection sub = grid.Deinitialized().Subscribe([&] { ++deinitialized; });

    grid.Clear();

    EXPECT_EQ(deinitialized, 1);
    EXPECT_EQ(grid.CellsCount(), 0u);
    EXPECT_EQ(grid.GetCell(CellPosition{0, 0, 0}), nullptr);
    EXPECT_EQ(item->Cell(), nullptr) << "a kept item must not point at a destroyed cell";
    EXPECT_EQ(grid.FreeCellsCount(), 0) << "the cached list of the old board is not reused";
    EXPECT_EQ(grid.GetNearestFreeCell(CellPosition{0, 0, 0}), nullptr);
    EXPECT_EQ(grid.GetCharacterPosition(ItemId::Dog), (Vector3{1, 2, 0}));
}

TEST_F(GridTest, CharacterPositionsAreStoredPerCharacter)
{
    grid.SetSheriffPosition({1, 0, 0});
    grid.SetDogPosition({2, 0, 0});
    grid.SetCatPosition({3, 0, 0});
    grid.SetChickenPosition({4, 0, 0});
    grid.SetCowPosition({5, 0, 0});
    // Every character gets its own x from 1 to 5, so two setters that shared or swapped their
    // storage would show up as a wrong number.
    const std::pair<ItemId, float> expected[] = {
        {ItemId::Sheriff, 1}, {ItemId::Dog, 2}, {ItemId::Cat, 3}, {ItemId::Chicken, 4}, {ItemId::Cow, 5}};
    for (const auto& [id, x] : expected)
    {
        EXPECT_EQ(grid.GetCharacterPosition(id).x, x) << ItemIdToName(id);
    }
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(GridTest, AskingForACharacterNeverPlacedLogsAndGivesTheOrigin)
{
    // Asking whether a position exists logs nothing; the one error line comes from reading the
    // position that is not there. The answer is the origin, so callers need the first question to
    // tell it from a real position.
    EXPECT_FALSE(grid.HasCharacterPosition(ItemId::Cow));
    EXPECT_EQ(grid.GetCharacterPosition(ItemId::Cow), (Vector3{}));
    EXPECT_EQ(log.Errors().size(), 1u);
}

// --- searches ---

TEST_F(GridTest, GetCellFindsTheVeryItemNotAnEqualOne)
{
    auto first = Put({0, 0, 0}, ItemId::Log, 2);
    auto second = Put({1, 0, 0}, ItemId::Log, 2);
    EXPECT_EQ(grid.GetCell(*second), grid.GetCell(CellPosition{1, 0, 0}));
    // An item of the same kind and level that was never placed gives nullptr: the search goes by
    // identity.
    EXPECT_EQ(grid.GetCell(*Item(ItemId::Log, 2)), nullptr);
    (void)first;
}

TEST_F(GridTest, GetFirstCellItemComparesTheLevelForEveryKind)
{
    Put({0, 0, 0}, ItemId::Log, 1);
    auto log2 = Put({1, 0, 0}, ItemId::Log, 2);
    // Without a mergable attribute the fish counts as level 0, so a search for level 5 misses it
    // here, unlike in GetAllCellItems, which ignores the level for such kinds.
    auto fish = Put({2, 0, 0}, ItemId::Fish, 0);
    auto seed = Put({3, 0, 0}, ItemId::FlyingSeed, 2);
    EXPECT_EQ(grid.GetFirstCellItem(ItemId::Log, 2), log2);
    EXPECT_EQ(grid.GetFirstCellItem(ItemId::Fish, 0), fish);
    EXPECT_EQ(grid.GetFirstCellItem(ItemId::Fish, 5), nullptr);
    EXPECT_EQ(grid.GetFirstCellItem(ItemId::FlyingSeed, 0), seed) << "a flying seed always counts as level 0";
    EXPECT_EQ(grid.GetFirstCellItem(ItemId::Stone, 1), nullptr);
}

TEST_F(GridTest, GetAllCellItemsIgnoresLevelsOfKindsWithoutAndCountsReservationsOnlyWhenAsked)
{
    Put({0, 0, 0}, ItemId::Log, 2);
    Put({1, 0, 0}, ItemId::Log, 3);
    auto fish1 = Put({2, 0, 0}, ItemId::Fish, 0);
    auto fish2 = Put({3, 0, 0}, ItemId::Fish, 4);
    Cell* reservedEmpty = grid.AddCell({4, 0, 0});
    auto flyingLog = Item(ItemId::Log, 2);
    reservedEmpty->Occupy(flyingLog);
    // A cell that holds an item and is reserved for another: the reserved one comes first.
    auto onBusy = Put({5, 0, 0}, ItemId::Log, 2);
    auto flyingFish = Item(ItemId::Fish, 0);
    grid.GetCell(CellPosition{5, 0, 0})->Occupy(flyingFish);

    // The three matches are the log on cell 0, the one flying to cell 4 and the one on cell 5; the
    // log of level 3 is left out. Without reservations the flying one drops out, which leaves two.
    const auto withReservations = grid.GetAllCellItems(ItemId::Log, 2, true);
    ASSERT_EQ(withReservations.size(), 3u);
    EXPECT_EQ(withReservations[1], flyingLog);
    EXPECT_EQ(withReservations[2], onBusy);
    EXPECT_EQ(grid.GetAllCellItems(ItemId::Log, 2, false).size(), 2u);
    // The count has no switch for reservations: it includes them, so it gives 3.
    EXPECT_EQ(grid.GetCellItemsCount(ItemId::Log, 2), 3);

    EXPECT_THAT(grid.GetAllCellItems(ItemId::Fish, 5, false), ElementsAre(fish1, fish2));
    EXPECT_THAT(grid.GetAllCellItems(ItemId::Fish, 5, true), ElementsAre(fish1, fish2, flyingFish));
}

TEST_F(GridTest, NoFreeCellMeansNoAnswerFromAnySearch)
{
    // Each of the four cells is unusable for a different reason: it holds an item, is reserved, is
    // locked under a marker, or opens at a level the player has not reached.
    Put({0, 0, 0}, ItemId::Log);
    grid.AddCell({1, 0, 0})->Occupy(Item(ItemId::Log));
    Cell* locked = grid.AddCell({2, 0, 0});
    locked->Lock();
    grid.SetCellItem({2, 0, 0}, Item(ItemId::LockedCellMarker, 0, false));
    grid.AddCell({3, 0, 0})->SetOpenLevel(5);
    // The opening level was set after the last board change, so the list is marked stale by hand
    // before it is counted.
    grid.OnStateChanged();

    EXPECT_EQ(grid.FreeCellsCount(), 0);
    EXPECT_EQ(grid.GetFirstFreeCell(), nullptr);
    EXPECT_EQ(grid.GetNearestFreeCell(CellPosition{0, 0, 0}), nullptr);
    EXPECT_EQ(grid.GetNearestFreeCell(Vector3{0, 0, 0}), nullptr);
}

TEST_F(GridTest, EqualDistancesGoToTheCellAddedFirst)
{
    // Added in the order (2,1), (0,1), (1,2), (1,0): all one cell away from (1,1).
    for (const CellPosition p :
         {CellPosition{2, 1, 0}, CellPosition{0, 1, 0}, CellPosition{1, 2, 0}, CellPosition{1, 0, 0}})
    {
        grid.AddCell(p);
    }
    Put({1, 1, 0}, ItemId::Log);
    // Both overloads must agree on ties, the one that measures between cell positions and the one
    // that measures between world positions.
    EXPECT_EQ(grid.GetNearestFreeCell(CellPosition{1, 1, 0})->Position(), (CellPosition{2, 1, 0}));
    EXPECT_EQ(
        grid.GetNearestFreeCell(CellHelper::WorldPosition(*grid.GetCell(CellPosition{1, 1, 0})))->Position(),
        (CellPosition{2, 1, 0}));
}

// From (10, -3) the corner (4, 0) has a squared distance of 6 * 6 + 3 * 3 = 45, less than 52 for
// (4, 1) and 58 for (3, 0). A start position therefore needs no cell of its own.
TEST_F(GridTest, NearestFreeCellByPositionTakesTheSquaredDistanceAndTheCellItselfWhenFree)
{
    AddBlock(5, 5);
    EXPECT_EQ(grid.GetNearestFreeCell(CellPosition{2, 2, 0})->Position(), (CellPosition{2, 2, 0}));
    // A position off the board: the nearest corner.
    EXPECT_EQ(grid.GetNearestFreeCell(CellPosition{10, -3, 0})->Position(), (CellPosition{4, 0, 0}));
    Put({2, 2, 0}, ItemId::Log);
    Put({1, 2, 0}, ItemId::Log);
    // (2,1) and (3,2) are one away and (2,1) was added first.
    EXPECT_EQ(grid.GetNearestFreeCell(CellPosition{2, 2, 0})->Position(), (CellPosition{2, 1, 0}));
}

TEST_F(GridTest, NearestFreeCellByWorldPositionMeasuresToCellCentres)
{
    // With cells 2 wide and the origin at (10, 20), column c has its centre at 10 + 2 * (c + 0.5)
    // and row 0 at y = 21. The border between the last two columns is x = 14, and the two searches
    // fall just beside it.
    TileMap scaled(2.0f, {10.0f, 20.0f});
    // Replaces the tile map set by the fixture, so that positions in the world follow the scaled
    // one from here on.
    CellHelper::Init(stats, scaled);
    AddBlock(3, 1);
    // Centres at x = 11, 13, 15. 13.9 is nearest to the middle cell, 14.1 to the right one.
    EXPECT_EQ(grid.GetNearestFreeCell(Vector3{13.9f, 21.0f, 0.0f})->Position(), (CellPosition{1, 0, 0}));
    EXPECT_EQ(grid.GetNearestFreeCell(Vector3{14.1f, 21.0f, 0.0f})->Position(), (CellPosition{2, 0, 0}));
}

TEST_F(GridTest, TheFreeCellListIsCachedUntilTheBoardChanges)
{
    AddBlock(2, 1);
    // Fills the cache, so the count after the next AddCell can show that the old list is still in
    // use.
    EXPECT_EQ(grid.FreeCellsCount(), 2);

    grid.AddCell({5, 5, 0}); // adding a cell does not mark the list stale
    EXPECT_EQ(grid.FreeCellsCount(), 2);
    EXPECT_EQ(grid.GetFirstFreeCell()->Position(), (CellPosition{0, 0, 0})) << "computed afresh";
    EXPECT_NE(grid.GetNearestFreeCell(Vector3{5.5f, 5.5f, 0})->Position(), (CellPosition{0, 0, 0}))
        << "the world search scans afresh and finds the new cell";
    EXPECT_EQ(grid.GetNearestFreeCell(Vector3{5.5f, 5.5f, 0})->Position(), (CellPosition{5, 5, 0}));

    // The announced change makes the next count rebuild the list, and the cell at (5, 5) is
    // counted at last.
    grid.OnStateChanged();
    EXPECT_EQ(grid.FreeCellsCount(), 3);
}

TEST_F(GridTest, EveryBoardChangeMarksTheFreeCellListStale)
{
    // One way of changing the board, with the free count expected afterwards. Apply gets the
    // fixture, so it can reach both the grid and the item helpers.
    struct Change
    {
        const char* Name;
        std::function<void(GridTest&)> Apply;
        int FreeAfter;
    };
    const Change changes[] = {
        {"SetCellItem",
         [](GridTest& t) {
             t.grid.SetCellItem({0, 0, 0}, t.Item(ItemId::Log));
         },
         3},
        {"ClearCell",
         [](GridTest& t) {
             t.grid.ClearCell({2, 0, 0});
         },
         5},
        {"OnStateChanged", [](GridTest& t) { t.grid.OnStateChanged(); }, 4},
        {"Occupy",
         [](GridTest& t) {
             t.grid.GetCell(CellPosition{1, 0, 0})->Occupy(t.Item(ItemId::Log));
         },
         3},
        {"Unlock",
         [](GridTest& t) {
             t.grid.GetCell(CellPosition{0, 0, 0})->Unlock(0);
         },
         4},
    };
    for (const auto& change : changes)
    {
        // Each case starts with four cells and a stone on one, so three are free. The later cell
        // at (9, 9) makes it four, and the change works from there: clearing the stone's cell
        // gives 5, placing or reserving gives 3, and the other two leave 4.
        grid.Clear();
        AddBlock(4, 1);
        Put({2, 0, 0}, ItemId::Stone);
        EXPECT_EQ(grid.FreeCellsCount(), 3) << change.Name;
        grid.AddCell({9, 9, 0}); // unseen until the list is rebuilt, then counted
        change.Apply(*this);
        EXPECT_EQ(grid.FreeCellsCount(), change.FreeAfter) << change.Name;
    }
}

TEST_F(GridTest, ACellOpensForFreeCellSearchesOnlyAfterTheNextBoardChange)
{
    AddBlock(2, 1);
    // The cell opens at level 3 and the player is at level 2, so one of the two cells is free
    // until the item below takes it.
    grid.GetCell(CellPosition{1, 0, 0})->SetOpenLevel(3);
    stats.SetPlayerLevel(2);
    grid.OnStateChanged();
    EXPECT_EQ(grid.FreeCellsCount(), 1);
    Put({0, 0, 0}, ItemId::Log);
    EXPECT_EQ(grid.GetNearestFreeCell(CellPosition{1, 0, 0}), nullptr);

    // Reaching exactly the opening level is enough to open the cell.
    stats.SetPlayerLevel(3);
    EXPECT_EQ(grid.FreeCellsCount(), 0) << "a level-up alone does not mark the list stale";
    EXPECT_EQ(grid.GetFirstFreeCell(), grid.GetCell(CellPosition{1, 0, 0}))
        << "the fresh scans see it at once";
    grid.OnStateChanged();
    EXPECT_EQ(grid.GetNearestFreeCell(CellPosition{0, 0, 0}), grid.GetCell(CellPosition{1, 0, 0}));
}

TEST_F(GridTest, AReservedEmptyCellIsNotFree)
{
    AddBlock(2, 1);
    grid.GetCell(CellPosition{0, 0, 0})->Occupy(Item(ItemId::Log));
    EXPECT_EQ(grid.FreeCellsCount(), 1);
    EXPECT_EQ(grid.GetFirstFreeCell()->Position(), (CellPosition{1, 0, 0}));
    // The search starts on the reserved cell itself, at distance 0, and must still pass over it to
    // the neighbour.
    EXPECT_EQ(grid.GetNearestFreeCell(CellPosition{0, 0, 0})->Position(), (CellPosition{1, 0, 0}));
    EXPECT_EQ(grid.GetNearestFreeCell(Vector3{0.5f, 0.5f, 0})->Position(), (CellPosition{1, 0, 0}));
}

TEST_F(GridTest, GetNeighbourLooksRightLeftUpDownForAnEmptyOrDraggableCell)
{
    // The board is 3 x 3 around (1, 1), less the cells in Missing and with obstacles where Items
    // says. No value in Expected means that no neighbour qualifies.
    struct Case
    {
        const char* Name;
        std::vector<std::pair<CellPosition, bool>> Items; // position, draggable
        std::vector<CellPosition> Missing;
        std::optional<CellPosition> Expected;
    };
    const Case cases[] = {
        {"right empty", {}, {}, CellPosition{2, 1, 0}},
        {"obstacle right, left empty", {{{2, 1, 0}, false}}, {}, CellPosition{0, 1, 0}},
        {"draggable right", {{{2, 1, 0}, true}}, {}, CellPosition{2, 1, 0}},
        {"no cells right and left", {}, {{2, 1, 0}, {0, 1, 0}}, CellPosition{1, 2, 0}},
        {"only down",
         {{{2, 1, 0}, false}, {{0, 1, 0}, false}, {{1, 2, 0}, false}},
         {},
         CellPosition{1, 0, 0}},
        {"nothing", {{{2, 1, 0}, false}, {{0, 1, 0}, false}, {{1, 2, 0}, false}}, {{1, 0, 0}}, std::nullopt},
    };
    for (const auto& c : cases)
    {
        grid.Clear();
        for (int y = 0; y < 3; ++y)
        {
            for (int x = 0; x < 3; ++x)
            {
                if (std::find(c.Missing.begin(), c.Missing.end(), CellPosition{x, y, 0}) == c.Missing.end())
                {
                    grid.AddCell({x, y, 0});
                }
            }
        }
        for (const auto& [position, draggable] : c.Items)
        {
            // The same kind is used throughout, without a level, so nothing but the draggable
            // attribute separates a cell that qualifies from one that doesn't.
            Put(position, ItemId::ObstacleStone1, 0, draggable);
        }
        // Reservations, locks and openness do not matter.
        grid.GetCell(CellPosition{1, 1, 0})->Lock();
        // Cases without a right-hand cell skip this. In the others the cell is made reserved and
        // closed, yet "right empty" and "draggable right" still expect it: this search has looser
        // rules than the ones for free cells.
        if (Cell* right = grid.GetCell(CellPosition{2, 1, 0}))
        {
            right->Occupy(Item(ItemId::Log));
            right->SetOpenLevel(9);
        }
        Cell* found = grid.GetNeighbour(*grid.GetCell(CellPosition{1, 1, 0}));
        if (c.Expected)
        {
            ASSERT_NE(found, nullptr) << c.Name;
            EXPECT_EQ(found->Position(), *c.Expected) << c.Name;
        }
        else
        {
            EXPECT_EQ(found, nullptr) << c.Name;
        }
    }
}

// --- unlocking ---

TEST_F(GridTest, UnlockWithADelayStaysLockedUntilTheClockPassesIt)
{
    Cell* cell = grid.AddCell({0, 0, 0});
    cell->Lock();
    std::vector<std::string> trace;
    // The handler reads the lock while the event is raised, so the trace would show the question
    // mark if listeners were told before the lock had ended.
    ScopedConnection s1 =
        cell->Unlocked().Subscribe([&] { trace.push_back(cell->IsLocked() ? "unlocked?" : "unlocked"); });
    ScopedConnection s2 = grid.StateChanged().Subscribe([&] { trace.push_back("state"); });

    cell->Unlock(1000);
    EXPECT_TRUE(cell->IsLocked());
    // One unit short of the delay the cell is still locked and no event has been raised; the next
    // unit makes 1000 and brings both events, the cell's before the board's.
    loop.AdvanceBy(999);
    EXPECT_TRUE(cell->IsLocked());
    EXPECT_TRUE(trace.empty());
    loop.AdvanceBy(1);
    EXPECT_FALSE(cell->IsLocked());
    EXPECT_THAT(trace, ElementsAre("unlocked", "state"));
}

TEST_F(GridTest, UnlockWithoutDelayRunsInsideTheCall)
{
    Cell* cell = grid.AddCell({0, 0, 0});
    cell->Lock();
    int unlocked = 0;
    ScopedConnection sub = cell->Unlocked().Subscribe([&] { ++unlocked; });
    cell->Unlock(0);
    EXPECT_FALSE(cell->IsLocked());
    EXPECT_EQ(unlocked, 1);
    // Nothing is left on the loop: without a delay the unlock is not put off to a later turn.
    EXPECT_EQ(loop.PendingCount(), 0u);
}

TEST_F(GridTest, UnlockAsyncCompletesAfterTheLockHasEnded)
{
    Cell* cell = grid.AddCell({0, 0, 0});
    cell->Lock();
    // Starts as true, so a false at the end can only have been written by the line after the wait.
    bool lockedWhenDone = true;
    // The coroutine reaches its captures through the lambda object, so the lambda has a name and
    // outlives the task; calling a temporary one would leave them dangling at the first resume.
    auto waiter = [&]() -> Task<void>
    {
        co_await cell->UnlockAsync(1000);
        lockedWhenDone = cell->IsLocked();
    };
    Task<void> task = waiter();
    loop.AdvanceBy(500);
    EXPECT_FALSE(task.IsCompleted());
    loop.AdvanceBy(500);
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_FALSE(lockedWhenDone);
}

TEST_F(GridTest, ABoardClearedDuringAnUnlockEndsTheWaitQuietly)
{
    Cell* cell = grid.AddCell({0, 0, 0});
    cell->Lock();
    cell->Unlock(1000);
    bool resumed = false;
    // The cell is passed as a parameter, which the coroutine keeps in its own frame across the
    // wait.
    auto waiter = [&](Cell* c) -> Task<void>
    {
        co_await c->UnlockAsync(1000);
        resumed = true;
    };
    Task<void> task = waiter(grid.AddCell({1, 0, 0}));
    int changes = 0;
    ScopedConnection sub = grid.StateChanged().Subscribe([&] { ++changes; });

    // Both delays are still running when the cells go. They must finish without touching a cell or
    // raising a change, and the pointers taken above may not be used after this.
    grid.Clear();
    loop.AdvanceBy(2000);

    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(resumed) << "the waiting loop goes on, without the cell";
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_EQ(loop.PendingCount(), 0u);
}

} // namespace

TEST_F(GridTest, EachCellChangeNamesItsCellAndAChangeInPlaceNamesNone)
{
    AddBlock(3, 1);
    // Made first: making an item tells the board of its attributes.
    const auto placed = Item(ItemId::Log);
    const auto produced = Item(ItemId::Log);
    std::vector<std::string> trace;
    ScopedConnection cells = grid.CellChanged().Subscribe([&](Cell* cell) {
        trace.push_back("cell " + std::to_string(cell->Column()));
    });
    ScopedConnection state = grid.StateChanged().Subscribe([&] { trace.push_back("state"); });
    grid.SetCellItem({0, 0, 0}, placed);
    grid.ClearCell({0, 0, 0});
    // Producing names the destination, cell 2, whose reservation is new. The source, cell 1, has
    // not changed and is not named.
    grid.ProduceResource(grid.GetCell(CellPosition{1, 0, 0}), grid.GetCell(CellPosition{2, 0, 0}), produced);
    grid.OnStateChanged();
    EXPECT_THAT(trace, ElementsAre("cell 0", "state", "cell 0", "state", "cell 2", "state", "state"));
}

TEST_F(GridTest, HeldChangesRaiseOneStateChangeAtTheLastReleaseAndKeepTheFreeListTrue)
{
    AddBlock(4, 1);
    // The items are made before the subscriptions, so their own notices don't enter the counts.
    const auto first = Item(ItemId::Log);
    const auto second = Item(ItemId::Log);
    const auto third = Item(ItemId::Log);
    int states = 0;
    int cells = 0;
    ScopedConnection s1 = grid.StateChanged().Subscribe([&] { ++states; });
    ScopedConnection s2 = grid.CellChanged().Subscribe([&](Cell*) { ++cells; });
    ASSERT_EQ(grid.FreeCellsCount(), 4);
    // Holds are counted: two need two releases before the waiting change is announced.
    grid.HoldChanges();
    grid.HoldChanges();
    grid.SetCellItem({0, 0, 0}, first);
    grid.SetCellItem({1, 0, 0}, second);
    EXPECT_EQ(grid.FreeCellsCount(), 2) << "the free list follows the board while held";
    grid.ReleaseChanges();
    EXPECT_EQ(states, 0) << "an outer hold still stands";
    grid.ReleaseChanges();
    EXPECT_EQ(states, 1);
    // Changes made under a hold never name their cells, not even after the release. A listener
    // that follows single cells must take the late StateChanged as a sign to look at the whole
    // board.
    EXPECT_EQ(cells, 0);
    // If the count of holds could drop below zero, the next hold would no longer hold anything and
    // later notices would go astray. The placing of the third item shows that they arrive as
    // usual.
    grid.ReleaseChanges(); // one release too many changes nothing
    grid.HoldChanges();
    grid.ReleaseChanges();
    EXPECT_EQ(states, 1) << "a hold without changes raises nothing";
    grid.SetCellItem({2, 0, 0}, third);
    EXPECT_EQ(states, 2);
    EXPECT_EQ(cells, 1);
}
