/*
 * Gives task configs to the item finder and checks what it points out on a 4 x 3 board: which
 * cells get a marker, which item is announced for the info panel, and which products are sent on
 * as a request instead. Markers come from a shared pool and must go back there when their item
 * leaves the board or, if a run loop is given, when their time is up. Each kind of task picks its
 * items by its own rule, so the tests go through them one by one.
 */
#include "Support/StoryWorld.h"

#include "FindSelectSystem/FindSelect.h"
#include "GameModel/Cell.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Hearthly::Merge;
using namespace Hearthly::Merge::Testing;
using ::testing::ElementsAre;
namespace Platform = Hearthly::Platform;
using Config::MergeChain;

namespace
{

class FindSelectTest : public ::testing::Test
{
protected:
    FindSelectTest()
    {
        World.AddCells(4, 3);
        // In a chain entry the middle number is the level. In the resources of a task it is the
        // last one, after the count.
        World.Content().MergeChains.Chains = {MergeChain{{{ItemId::Log, 1, 0}, {ItemId::Log, 2, 0}, {ItemId::Log, 3, 0}}},
                                              MergeChain{{{ItemId::Stone, 1, 0}, {ItemId::Stone, 2, 0}}}};
        _s += Subject.ItemsSelected().Subscribe([this](ItemId id, int32_t level) { Selected.emplace_back(id, level); });
        _s += Subject.FindSelectRequestSent().Subscribe([this](ItemId id) { Requests.push_back(id); });
    }

    std::vector<Platform::CellPosition> Marked() const
    {
        std::vector<Platform::CellPosition> out;
        for (const auto* cell : Subject.MarkedCells())
        {
            out.push_back(cell->Position());
        }
        return out;
    }

    GameModelWorld World;
    TutorialSelectionPool Pool;
    // Built without a run loop, so its markers have no time limit and stay until their items go or
    // another selection is made.
    FindSelect Subject{World.Board, nullptr, Pool, World.Content().MergeChains};
    std::vector<std::pair<ItemId, int32_t>> Selected;
    std::vector<ItemId> Requests;

private:
    // Declared last, so the subscriptions go first, before the lists their handlers write to.
    Platform::Subscriptions _s;
};

TEST_F(FindSelectTest, UpgradeShowsTheFirstMissingEntryOnly)
{
    World.Place({0, 0}, ItemId::Log, 1);
    World.Place({1, 0}, ItemId::Stone, 1);
    World.Place({2, 0}, ItemId::Stone, 2);
    Config::UpgradeTaskConfig upgrade;
    // One log of level 1 is there, so that entry is met. Only one of the two stones of level 2 is,
    // so it is the first missing entry. The five logs are missing too but come later and are not
    // shown.
    upgrade.RequiredResources = {{ItemId::Log, 1, 1}, {ItemId::Stone, 2, 2}, {ItemId::Log, 5, 3}};
    Subject.SelectItems(upgrade);
    EXPECT_THAT(Selected, ElementsAre(std::pair{ItemId::Stone, 2}));
    EXPECT_EQ(Marked().size(), 2u) << "the stone chain: levels 1 and 2";
    EXPECT_EQ(Pool.Active().size(), 2u);
}

TEST_F(FindSelectTest, RemovalsSkipDishesAndSendHouseProductsToTheCamera)
{
    World.Place({0, 0}, ItemId::Log, 2);
    Config::RemoveTaskConfig remove;
    // Bread is a dish and leads to nothing, milk leads to a request, and the log is marked
    // although the board already holds the one that is needed.
    remove.RequiredResources = {{ItemId::Bread, 1, 1}, {ItemId::Milk, 1, 1}, {ItemId::Log, 1, 2}};
    Subject.SelectItems(remove);
    EXPECT_THAT(Requests, ElementsAre(ItemId::Milk));
    EXPECT_THAT(Selected, ElementsAre(std::pair{ItemId::Log, 2}));
    EXPECT_EQ(Marked().size(), 1u);
}

TEST_F(FindSelectTest, ProduceWithMarksTheSourceAndAMarkerGoesWithItsItemOnly)
{
    World.Place({1, 1}, ItemId::ObstacleWood1);
    World.Place({2, 1}, ItemId::ObstacleWood1);
    Config::DoItWithTaskConfig with;
    // No level is set, and both obstacles are marked.
    with.FromResource = ItemId::ObstacleWood1;
    Subject.SelectItems(with);
    EXPECT_EQ(Marked().size(), 2u);
    EXPECT_TRUE(Selected.empty()) << "obstacles show no info panel";
    // Something lands elsewhere (a star, a seed): the markers stay.
    World.Place({0, 2}, ItemId::Log, 1);
    EXPECT_EQ(Marked().size(), 2u);
    World.Board.ClearCell({1, 1});
    EXPECT_THAT(Marked(), ElementsAre(Platform::CellPosition{2, 1, 0}));
    EXPECT_EQ(Pool.Active().size(), 1u);
    World.Board.ClearCell({2, 1});
    EXPECT_TRUE(Subject.SpawnedSelections().empty());
    EXPECT_TRUE(Pool.Active().empty());
}

TEST_F(FindSelectTest, MarkersShowForAFewSecondsWithARunLoop)
{
    FindSelect timed{World.Board, nullptr, Pool, World.Content().MergeChains, &World.Loop};
    World.Place({1, 1}, ItemId::Log, 2);
    Config::DoItTaskConfig doIt;
    // The board has a log of level 2 while the task wants level 3: the lower step of the same
    // chain is what gets marked.
    doIt.RequiredResources = {{ItemId::Log, 1, 3}};
    timed.SelectItems(doIt);
    ASSERT_EQ(timed.MarkedCells().size(), 1u);
    World.Loop.AdvanceBy(FindSelect::MarkersMs - 1);
    EXPECT_EQ(timed.MarkedCells().size(), 1u) << "long enough to see where";
    World.Loop.AdvanceBy(1);
    EXPECT_TRUE(timed.MarkedCells().empty());
    EXPECT_TRUE(Pool.Active().empty());
    // The timer has gone as well, leaving nothing on the loop to fire later.
    EXPECT_EQ(World.Loop.PendingCount(), 0u);
}

TEST_F(FindSelectTest, AKindWithoutLevelsWrittenWithLevelOneIsFound)
{
    World.Place({0, 0}, ItemId::Apple, 1);
    World.Place({1, 0}, ItemId::ObstacleWood1);
    Config::DoItTaskConfig collect;
    collect.RequiredResources = {{ItemId::Apple, 1, 1}};
    Subject.SelectItems(collect);
    EXPECT_EQ(Marked().size(), 1u);
    Config::DoItWithTaskConfig with;
    with.FromResource = ItemId::ObstacleWood1;
    // The obstacle was placed without a level, yet asking for level 1 must find it.
    with.FromResourceLevel = 1;
    Subject.SelectItems(with);
    // One and not two: the new selection has replaced the apple's marker, although the apple is
    // still on the board.
    EXPECT_EQ(Marked().size(), 1u);
}

} // namespace
