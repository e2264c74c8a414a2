/*
 * Sells items from a two-cell board and checks the order of a sale: listeners are told first, then
 * the coins are paid and the cell is emptied. The fixture wires a real grid, factories and player
 * info together, so the tests see the effects on the board and the purse. Refused sales must leave
 * both untouched and log an error.
 */
#include "SellingItemsSystem/SellingItemsSystem.h"

#include "Config/GameConfig.h"
#include "Config/AsteroidsConfig.h"
#include "Config/ChestsConfig.h"
#include "GameMessageSystem/GameMessages.h"
#include "GameModel/Cell.h"
#include "GameModel/GameModelFactories.h"
#include "GameModel/Grid.h"
#include "PlayerInfo/PlayerInfo.h"
#include "PlayerStats/PlayerStats.h"
#include "Platform/CapturingLog.h"
#include "Platform/Localisation.h"
#include "Platform/ManualClock.h"
#include "Platform/Scheduler.h"
#include "Platform/StdRandom.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Hearthly::Merge;
using namespace Hearthly::Platform;

namespace
{

// Gives Log four sprites, enough for the item numbers 1 to 3 the tests create.
Config::GameConfig MakeConfig()
{
    Config::GameConfig config;
    config.MergableSprites.push_back({ItemId::Log, {"log1", "log2", "log3", "log4"}});
    return config;
}

class SellingItemsSystemTest : public ::testing::Test
{
protected:
    SellingItemsSystemTest()
    {
        // Done here and not in the grid's constructor because the two depend on each other: the
        // factories take a reference to the grid, so the grid must exist first.
        grid.SetCellItemsFactory(factories.CellItems);
        grid.AddCell({0, 0, 0});
        grid.AddCell({1, 0, 0});
    }

    ManualClock clock;
    Scheduler loop{clock};
    CapturingLog log;
    // A fixed seed keeps runs repeatable.
    StdRandom random{7};
    Localisation localisation;
    GameMessages messages{localisation};
    Config::GameConfig config = MakeConfig();
    Config::ChestsConfig chests;
    Config::AsteroidsConfig asteroids;
    // The 10 is the purse each test starts from; the expected sums below build on it.
    PlayerStats stats{Config::PlayerStatsConfig{10, 0.0f, 0, 0}, &log};
    Grid grid{config, chests, asteroids, nullptr, messages, localisation, loop, log, random};
    GameModelFactories factories{grid, config, chests, stats, messages, localisation, loop, clock, random, log};
    PlayerInfo playerInfo{&stats, loop, log};
    SellingItemsSystem selling{grid, playerInfo, log};
    Subscriptions subscriptions;
};

} // namespace

TEST_F(SellingItemsSystemTest, ListenersHearOfTheSaleWhileTheItemIsStillOnItsCellThenItIsPaidAndRemoved)
{
    auto item = factories.CellItems.CreateCellItem(ItemId::Log, 2);
    grid.SetCellItem({1, 0, 0}, item);
    std::vector<std::string> seen;
    subscriptions += selling.ItemSold().Subscribe([&](const std::shared_ptr<ICellItem>& sold) {
        seen.push_back(sold == item ? "sold" : "other");
        seen.push_back(grid.GetCell({1, 0, 0})->CellItem() == item ? "on cell" : "gone");
        // Reading 10 here, and not 35, proves that the payment comes after the event.
        seen.push_back("coins " + std::to_string(playerInfo.Coins()));
    });
    // Counting starts after the item was placed, so the one change expected below belongs to the
    // sale alone.
    int stateChanges = 0;
    subscriptions += grid.StateChanged().Subscribe([&] { ++stateChanges; });

    selling.SellItem(item, 25);

    EXPECT_EQ(seen, (std::vector<std::string>{"sold", "on cell", "coins 10"}));
    EXPECT_EQ(playerInfo.Coins(), 35);
    EXPECT_TRUE(grid.GetCell({1, 0, 0})->IsEmpty());
    EXPECT_EQ(stateChanges, 1);
}

TEST_F(SellingItemsSystemTest, AnItemThatIsNotOnTheBoardIsNotPaidFor)
{
    // Created but never given to the grid, so it is on no cell.
    auto loose = factories.CellItems.CreateCellItem(ItemId::Log, 1);
    int sold = 0;
    subscriptions += selling.ItemSold().Subscribe([&](const std::shared_ptr<ICellItem>&) { ++sold; });
    // The second entry is a null pointer; both cases must return before the event and the payment,
    // each with its own error, logged in this order.
    for (const auto& item : {loose, std::shared_ptr<CellItem>()})
    {
        selling.SellItem(item, 25);
    }
    EXPECT_EQ(sold, 0);
    EXPECT_EQ(playerInfo.Coins(), 10);
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"Can not sell Log: it is not on the board",
                                                      "Can not sell an empty item"}));
}

TEST_F(SellingItemsSystemTest, AnItemPutOnTheCellByAListenerIsNotWipedOut)
{
    auto item = factories.CellItems.CreateCellItem(ItemId::Log, 1);
    auto replacement = factories.CellItems.CreateCellItem(ItemId::Log, 3);
    grid.SetCellItem({0, 0, 0}, item);
    // The listener swaps the cell's content in the middle of the sale. Removal must therefore
    // check that the cell still holds the sold item, or the replacement would be lost.
    subscriptions += selling.ItemSold().Subscribe(
        [&](const std::shared_ptr<ICellItem>&) { grid.SetCellItem({0, 0, 0}, replacement); });
    selling.SellItem(item, 5);
    EXPECT_EQ(grid.GetCell({0, 0, 0})->CellItem(), replacement);
    // The seller is still paid for the original item: 10 + 5 = 15.
    EXPECT_EQ(playerInfo.Coins(), 15);
}
