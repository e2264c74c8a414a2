/*
 * Feeds a grid with items and checks which id and level pairs the appearance checker records, in
 * what order and with how many change signals. Pairs reach the checker by two paths: an item set
 * on a cell while the checker follows the grid, and one walk over the board when the grid is first
 * marked initialized. The first path ignores the state of the cell, the walk skips locked and
 * unopened cells, and both add a pair once.
 */
#include "GridItemsAppearanceChecker/GridItemsAppearanceChecker.h"
#include "Config/GameConfig.h"
#include "Config/AsteroidsConfig.h"
#include "Config/ChestsConfig.h"
#include "GameMessageSystem/GameMessages.h"
#include "GameModel/Cell.h"
#include "GameModel/CellHelper.h"
#include "GameModel/GameModelFactories.h"
#include "GameModel/Grid.h"
#include "Platform/CapturingLog.h"
#include "Platform/Localisation.h"
#include "Platform/ManualClock.h"
#include "Platform/Scheduler.h"
#include "Platform/ScriptedRandom.h"
#include "Platform/TileMap.h"
#include "PlayerStats/PlayerStats.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Hearthly::Merge;
using Hearthly::Platform::ScopedConnection;
using namespace Hearthly::Merge::GridItemsAppearance;
using ::testing::ElementsAre;

namespace
{

class GridItemsAppearanceCheckerTest : public ::testing::Test
{
  protected:
    GridItemsAppearanceCheckerTest()
    {
        // The factories are built from the grid, so the grid can get its item factory only now,
        // when both exist.
        grid.SetCellItemsFactory(factories.CellItems);
        CellHelper::Init(stats, tilemap);
    }
    ~GridItemsAppearanceCheckerTest() override
    {
        // The items go before the factories and services they were made with.
        grid.Clear();
        // The helper is reached statically, so what the constructor gave it would outlast this
        // fixture's stats and tilemap.
        CellHelper::Reset();
    }

    // Level 0 stands for an item without a Mergable, which the checker lists with level 0.
    // MakeMergable has to come before GetAttribute, whose result is used at once.
    std::shared_ptr<CellItem> Item(ItemId id, int level)
    {
        auto item = factories.CellItems.Create();
        item->Init(id);
        if (level > 0)
        {
            item->MakeMergable();
            item->GetAttribute<Mergable>()->SetLevelDirectly(level);
        }
        return item;
    }

    Config::GameConfig config;
    Config::ChestsConfig chests;
    Config::AsteroidsConfig asteroids;
    Hearthly::Platform::Localisation localisation;
    GameMessages messages{localisation};
    Hearthly::Platform::ManualClock clock;
    Hearthly::Platform::Scheduler loop{clock};
    Hearthly::Platform::CapturingLog log;
    Hearthly::Platform::ScriptedRandom random;
    PlayerStats stats;
    Hearthly::Platform::TileMap tilemap;
    Grid grid{config, chests, asteroids, nullptr, messages, localisation, loop, log, random};
    // Declared after the grid it is built from and so destroyed before it, which is why the
    // destructor empties the grid by hand.
    GameModelFactories factories{grid,         config, chests, stats,  messages,
                                 localisation, loop,   clock,  random, log};
};

TEST_F(GridItemsAppearanceCheckerTest, TheFirstCompleteBoardIsRecordedExceptLockedAndUnopenedCells)
{
    grid.SetCellItem({0, 0, 0}, Item(ItemId::Log, 1));
    grid.SetCellItem({1, 0, 0}, Item(ItemId::Log, 2));
    grid.GetCell(Hearthly::Platform::CellPosition{1, 0, 0})->Lock();
    grid.SetCellItem({2, 0, 0}, Item(ItemId::Stone, 1));
    grid.GetCell(Hearthly::Platform::CellPosition{2, 0, 0})->SetOpenLevel(3);
    grid.SetCellItem({3, 0, 0}, Item(ItemId::Bread, 0));
    // The same pair as on the first cell: it adds no entry and no signal, so five items give two
    // of each.
    grid.SetCellItem({4, 0, 0}, Item(ItemId::Log, 1));
    // Created after the items were set, so only the walk started by SetInitialized can record
    // them.
    GridItemsAppearanceChecker checker(grid);
    int changed = 0;
    ScopedConnection sub = checker.Changed().Subscribe([&] { ++changed; });

    grid.SetInitialized();

    EXPECT_THAT(checker.Model().AppearedItemsList,
                ElementsAre(IdLevel{ItemId::Log, 1}, IdLevel{ItemId::Bread, 0}));
    EXPECT_EQ(changed, 2) << "once per new pair";

    // Unlocked, Log 2 would pass a second walk and make the list three long.
    grid.GetCell(Hearthly::Platform::CellPosition{1, 0, 0})->Unlock(0);
    grid.SetInitialized();
    EXPECT_EQ(checker.Model().AppearedItemsList.size(), 2u) << "the board is walked once only";
}

TEST_F(GridItemsAppearanceCheckerTest, EveryItemSetOnACellIsRecordedWhateverTheCell)
{
    GridItemsAppearanceChecker checker(grid);
    // Both cells are closed before their items arrive, so the entries below show that lock and
    // open level do not count on this path.
    grid.AddCell({0, 0, 0})->Lock();
    grid.AddCell({1, 0, 0})->SetOpenLevel(9);
    grid.SetCellItem({0, 0, 0}, Item(ItemId::Log, 2));
    grid.SetCellItem({1, 0, 0}, Item(ItemId::Bread, 0));
    grid.SetCellItem({2, 0, 0}, Item(ItemId::Log, 2));
    // A flying seed made at level 1 is listed with level 0.
    grid.SetCellItem({3, 0, 0}, Item(ItemId::FlyingSeed, 1));

    EXPECT_THAT(
        checker.Model().AppearedItemsList,
        ElementsAre(IdLevel{ItemId::Log, 2}, IdLevel{ItemId::Bread, 0}, IdLevel{ItemId::FlyingSeed, 0}));
    EXPECT_TRUE(checker.IsItemAppearedOnGrid(ItemId::Log, 2));
    EXPECT_FALSE(checker.IsItemAppearedOnGrid(ItemId::Log, 1));
    EXPECT_TRUE(checker.IsItemAppearedOnGrid(ItemId::Bread, 0));
    EXPECT_FALSE(checker.IsItemAppearedOnGrid(ItemId::Bread, 1)) << "the level is always compared";
}

TEST_F(GridItemsAppearanceCheckerTest, DishesAreListedInTheOrderTheyAppeared)
{
    GridItemsAppearanceChecker checker(grid);
    // Log and Fish are no dishes and the second Cheese is a repeat, so six items give three
    // entries.
    const ItemId kinds[] = {ItemId::Cheese, ItemId::Log,  ItemId::Bread,
                            ItemId::Cheese, ItemId::Fish, ItemId::Omlet};
    int x = 0;
    for (const ItemId id : kinds)
    {
        grid.SetCellItem({x++, 0, 0}, Item(id, 0));
    }
    EXPECT_THAT(checker.GetAppearedDishes(), ElementsAre(ItemId::Cheese, ItemId::Bread, ItemId::Omlet));
}

TEST_F(GridItemsAppearanceCheckerTest, ARestoredModelIsKeptSilentlyAndTheInitialWalkAddsWhatIsMissing)
{
    GridItemsAppearanceChecker checker(grid);
    int changed = 0;
    ScopedConnection sub = checker.Changed().Subscribe([&] { ++changed; });
    GridItemsAppearanceCheckerModel saved;
    saved.AppearedItemsList = {{ItemId::Stone, 2}, {ItemId::Log, 1}, {ItemId::Stone, 2}};
    checker.SetModel(saved);
    EXPECT_EQ(changed, 0);
    EXPECT_THAT(checker.Model().AppearedItemsList,
                ElementsAre(IdLevel{ItemId::Stone, 2}, IdLevel{ItemId::Log, 1}))
        << "a repeated saved pair is kept once";

    checker.Dispose(); // the board is rebuilt without recording each item ...
    grid.SetCellItem({0, 0, 0}, Item(ItemId::Log, 1));
    grid.SetCellItem({1, 0, 0}, Item(ItemId::Clay, 1));
    grid.SetInitialized(); // ... and the initial walk still runs

    EXPECT_THAT(checker.Model().AppearedItemsList,
                ElementsAre(IdLevel{ItemId::Stone, 2}, IdLevel{ItemId::Log, 1}, IdLevel{ItemId::Clay, 1}));
    // Log 1 came with the saved model, so Clay 1 is the one new pair and gives the one signal.
    EXPECT_EQ(changed, 1);
    grid.SetCellItem({2, 0, 0}, Item(ItemId::Apple, 0));
    EXPECT_FALSE(checker.IsItemAppearedOnGrid(ItemId::Apple, 0)) << "disposed: no more items are followed";
}

} // namespace
