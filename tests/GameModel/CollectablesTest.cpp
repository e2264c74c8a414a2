/*
 * Follows items as they leave the board for the player's stats or for the storehouse.
 * ResourceCollector looks up the value for the kind and level, adds it to the stats, raises
 * CollectedToStats and removes the item; if it cannot price the item, it leaves it in place.
 * CollectToStorehouse is called on the attribute itself and tells its subscribers before the cell
 * is emptied.
 */
#include "GameModel/ResourceCollector.h"

#include "GameModel/CollectableResource.h"
#include "GameModel/Mergable.h"
#include "GameModel/StorehouseItem.h"
#include "Support/GameModelFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Hearthly::Merge;
using namespace Hearthly::Merge::Testing;
using ::testing::ElementsAre;

namespace
{

class CollectablesTest : public GameModelFixture
{
protected:
    void SetUp() override { World.AddCells(3, 1); }

    // Makes a new collector for each call, after the test has changed the content or the stats.
    ResourceCollector Collector()
    {
        return ResourceCollector(World.Info(), World.Content().Values, World.Board, World.Log);
    }
};

} // namespace

TEST_F(CollectablesTest, EachKindPaysItsValueAtItsLevelAndLeavesTheBoard)
{
    struct Case
    {
        ItemId Id;
        int32_t Level;
        int32_t Coins;
        int32_t Gems;
        int32_t Xp;
        float Energy;
    };
    // values: coins 1 3 7, gems 1 2 5, xp 1 3 6, energy 5 10 20
    const Case cases[] = {
        {ItemId::Coin, 2, 3, 0, 0, 0.0f},
        {ItemId::Gem, 3, 0, 5, 0, 0.0f},
        {ItemId::StarXp, 1, 0, 0, 1, 0.0f},
        {ItemId::EnergyBall, 2, 0, 0, 0, 10.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(ItemIdToName(c.Id));
        // Resets the stats, because the world is shared by all cases and amounts would add up. The
        // cell needs no reset, as collecting empties it.
        World.Stats.SetCoins(0);
        World.Stats.SetGems(0);
        World.Stats.SetXP(0);
        World.Stats.SetEnergy(0.0f);
        auto item = World.Place({0, 0}, c.Id, c.Level);
        int collected = 0;
        auto a = item->GetAttribute<ICollectableResource>()->CollectedToStats().Subscribe(
            [&](ICollectableResource&) { ++collected; });
        std::shared_ptr<ICellItem> removed;
        auto b = World.Board.CellItemRemovedFromGrid().Subscribe([&](const auto& i) { removed = i; });

        EXPECT_TRUE(Collector().Collect(*item));

        EXPECT_EQ(collected, 1);
        EXPECT_EQ(removed, item);
        EXPECT_TRUE(World.CellAt({0, 0})->IsEmpty());
        EXPECT_EQ(World.Stats.Coins(), c.Coins);
        EXPECT_EQ(World.Stats.Gems(), c.Gems);
        EXPECT_EQ(World.Stats.XP(), c.Xp);
        EXPECT_FLOAT_EQ(World.Stats.Energy(), c.Energy);
        a.Disconnect();
        b.Disconnect();
    }
}

TEST_F(CollectablesTest, OtherKindsAndUnpricedLevelsAreNotCollected)
{
    auto log = World.Place({0, 0}, ItemId::Log, 1);
    // A kind that is not collectable is refused without an error; the log checked at the end holds
    // just the coin's.
    EXPECT_FALSE(Collector().Collect(*log));

    // Leaves a value for level 1 alone, so the coin of level 2 has none.
    World.Content().Values._coinValues.Values = {1};
    auto coin = World.Place({1, 0}, ItemId::Coin, 2);
    int collected = 0;
    auto a = coin->GetAttribute<ICollectableResource>()->CollectedToStats().Subscribe(
        [&](ICollectableResource&) { ++collected; });
    EXPECT_FALSE(Collector().Collect(*coin));
    EXPECT_EQ(collected, 0);
    EXPECT_EQ(World.CellAt({1, 0})->CellItem(), coin) << "the coin stays rather than paying a guess";
    EXPECT_THAT(World.Log.Errors(), ElementsAre("No value for Coin of level 2"));
    a.Disconnect();
}

// The order matters to subscribers: while they are told, the item is still in its cell, so they
// can use its place, for instance to start an animation there. The animate flag is passed on as
// given.
TEST_F(CollectablesTest, CollectToStorehouseTellsTheStorehouseThenEmptiesTheCell)
{
    auto log = World.Place({2, 0}, ItemId::Log, 3);
    std::vector<bool> flags;
    bool cellWasFullWhenTold = false;
    auto storehouse = log->GetAttribute<IStorehouseItem>();
    auto a = storehouse->CollectedToStore().Subscribe([&](IStorehouseItem& s, bool animate) {
        flags.push_back(animate);
        cellWasFullWhenTold = !World.CellAt({2, 0})->IsEmpty();
        EXPECT_EQ(s.ParentCellItem(), log.get());
    });
    int gridChanges = 0;
    auto b = World.Board.StateChanged().Subscribe([&] { ++gridChanges; });

    storehouse->CollectToStorehouse(false);

    EXPECT_THAT(flags, ElementsAre(false));
    EXPECT_TRUE(cellWasFullWhenTold);
    EXPECT_TRUE(World.CellAt({2, 0})->IsEmpty());
    EXPECT_EQ(log->Cell(), nullptr);
    // The whole operation tells the grid once.
    EXPECT_EQ(gridChanges, 1);
    a.Disconnect();
    b.Disconnect();
}
