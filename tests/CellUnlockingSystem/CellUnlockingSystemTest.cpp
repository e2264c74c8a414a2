/*
 * Checks that the price of the next cell is the start price plus one step for each cell already
 * unlocked, whether the cells were bought one by one or their count was restored.
 */
#include "CellUnlockingSystem/CellUnlockingSystem.h"
#include "Config/CellUnlockConfig.h"

#include <gtest/gtest.h>

using namespace Hearthly::Merge;
using Hearthly::Platform::ScopedConnection;

namespace
{

Config::CellUnlockConfig Prices(int32_t start, int32_t step)
{
    Config::CellUnlockConfig config;
    config._startPrice = start;
    config._priceStep = step;
    return config;
}

TEST(CellUnlockingSystemTest, EachBoughtCellRaisesThePriceByOneStep)
{
    const auto config = Prices(100, 50);
    CellUnlockingSystem system(config);
    std::vector<int32_t> countsSeen;
    // The handler reads the count during the event, so raising it before counting would record 0
    // and 1 instead of 1 and 2.
    ScopedConnection sub =
        system.CellUnlocked().Subscribe([&] { countsSeen.push_back(system.UnlockedCellsCount()); });

    EXPECT_EQ(system.GetUnlockPrice(), 100);
    system.OnCellUnlocked();
    EXPECT_EQ(system.GetUnlockPrice(), 150);
    system.OnCellUnlocked();
    EXPECT_EQ(system.GetUnlockPrice(), 200);
    EXPECT_EQ(countsSeen, (std::vector<int32_t>{1, 2})) << "counted before the event";
}

TEST(CellUnlockingSystemTest, ARestoredCountPricesTheNextCellSilently)
{
    const auto config = Prices(100, 50);
    CellUnlockingSystem system(config);
    int raised = 0;
    ScopedConnection sub = system.CellUnlocked().Subscribe([&] { ++raised; });
    // Restoring must not look like a purchase to subscribers; the price is 100 + 2 * 50 = 200.
    system.SetUnlockedCellsCount(2);
    EXPECT_EQ(system.UnlockedCellsCount(), 2);
    EXPECT_EQ(system.GetUnlockPrice(), 200);
    EXPECT_EQ(raised, 0);
}

} // namespace
