// Drives every workshop, chest and obstacle of the shipped content through its whole life, so a
// record the content allows can never crash or stall the board.

#include "GameModel/Chest.h"
#include "GameModel/Destroyable.h"
#include "GameModel/Mergable.h"
#include "GameModel/Workshop.h"
#include "Support/GameModelFixture.h"

#include <gtest/gtest.h>

using namespace Hearthly::Merge;
using namespace Hearthly::Merge::Testing;

namespace
{

class ShippedContentTest : public ::testing::Test
{
protected:
    ShippedContentTest() : World(GameModelWorld::ShippedContent())
    {
        World.AddCells(10, 10);
        // Energy is set far above what one run should need, so a refused tap points at the content
        // record and not at an empty store.
        World.SetEnergy(100000.0f);
        _connection = World.Board.ItemProduced().Subscribe([this](const auto&, auto*, auto*) { ++Flying; });
    }

    GameModelWorld World;
    int Flying = 0;

private:
    // Declared last and therefore destroyed first: the callback writes to Flying through this, so
    // it has to go before Flying and World do.
    Hearthly::Platform::ScopedConnection _connection;
};

} // namespace

TEST_F(ShippedContentTest, EveryWorkshopProducesEveryStepThenBreaksUp)
{
    ASSERT_FALSE(World.Pack().Game.ProducibleItemsConfig().empty());
    for (const auto& model : World.Pack().Game.ProducibleItemsConfig())
    {
        SCOPED_TRACE(ItemIdToName(model.Id));
        auto item = World.Factories.CellItems.Create();
        item->Init(model.Id);
        auto workshop = std::static_pointer_cast<Workshop>(std::shared_ptr<IWorkshop>(item->MakeProducible()));
        World.Place({0, 0}, item);
        int produced = 0;
        auto connection = workshop->ResourcesProduced().Subscribe([&](IProducible&, const auto&) { ++produced; });

        int expected = 0;
        // Plays the steps in order. A tap yields the ResourcesCount items of its step, and the
        // count-down must run out before the next tap can produce. The last step leads straight to
        // Broken, so no time is advanced after it.
        for (const auto& step : model.ProductionSteps)
        {
            ASSERT_NE(workshop->State(), WorkshopStates::Broken);
            item->Tap();
            expected += step.ResourcesCount;
            if (workshop->State() == WorkshopStates::Producing)
            {
                // A count-down of T seconds needs T + 1 ticks, so 20 remaining seconds advance the
                // loop by 21 000 ms. The LL suffix makes the product 64-bit, which keeps a long
                // production time from overflowing.
                World.Loop.AdvanceBy((workshop->RemainUpgradeTime() + 1) * 1000LL);
            }
        }
        EXPECT_EQ(produced, expected);
        EXPECT_EQ(workshop->State(), WorkshopStates::Broken);
        item->Tap();
        EXPECT_TRUE(World.CellAt({0, 0})->IsEmpty()) << "broken up";
        // The callback refers to the local counter, so it is cut before the loop body ends.
        connection.Disconnect();
    }
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(World.Log.Errors().empty()) << World.Log.Errors().front();
}

TEST_F(ShippedContentTest, EveryChestGradeOpensCompletely)
{
    for (const auto& config : World.Pack().Chests.Chests())
    {
        for (int32_t level = 1; level <= static_cast<int32_t>(config.Grades.size()); ++level)
        {
            SCOPED_TRACE(ItemIdToName(config.Id) + " level " + std::to_string(level));
            auto item = World.Factories.CellItems.Create();
            item->Init(config.Id);
            item->MakeAttributes(config.Id, level);
            World.Place({5, 5}, item);
            ASSERT_EQ(item->GetAttribute<IMergable>()->Level(), level);

            EXPECT_TRUE(item->GetAttribute<Chest>()->OpenStep());
            World.Board.ClearCell({5, 5, 0});
            // Removes whatever the chest left behind and lays a fresh grid, so leftovers of one
            // grade take no space from the next.
            World.Board.Clear();
            World.AddCells(10, 10);
        }
    }
    // Flying adds up over all chests and grades, so this shows that something came out, not that
    // each grade gave items.
    EXPECT_GT(Flying, 0);
    EXPECT_TRUE(World.Log.Errors().empty()) << World.Log.Errors().front();
}

TEST_F(ShippedContentTest, EveryObstacleClearsStepByStep)
{
    ASSERT_FALSE(World.Pack().Game.Obstacles().empty());
    for (const auto& obstacle : World.Pack().Game.Obstacles())
    {
        SCOPED_TRACE(ItemIdToName(obstacle.Id));
        auto item = World.Place({5, 5}, obstacle.Id);
        auto destroyable = item->GetAttribute<Destroyable>();
        ASSERT_EQ(destroyable->StepsCount(), static_cast<int32_t>(obstacle.Steps.size()));
        for (size_t step = 0; step < obstacle.Steps.size(); ++step)
        {
            item->Tap();
            World.Board.Clear();
            World.AddCells(10, 10);
            // The board was cleared with the item on it, so the item is put back for its next tap;
            // with 3 steps that happens after the first and the second.
            if (step + 1 < obstacle.Steps.size())
            {
                World.Place({5, 5}, item);
            }
        }
        EXPECT_TRUE(destroyable->IsDestroyedCompletely());
    }
    EXPECT_TRUE(World.Log.Errors().empty()) << World.Log.Errors().front();
}
