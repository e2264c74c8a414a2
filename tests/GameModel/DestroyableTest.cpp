/*
 * Checks how tapping an obstacle clears it in configured steps: a step takes its energy price,
 * puts its drops on free cells near the obstacle, and the last one empties the obstacle's own
 * cell. SetUp places the obstacle and subscribes to its three events, whose handlers fill Produced
 * and the two counters that the tests compare with the board and the energy. A refused tap has to
 * leave the current step where it was.
 */
#include "GameModel/Destroyable.h"

#include "Support/GameModelFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

using namespace Hearthly::Merge;
using namespace Hearthly::Merge::Testing;
using ::testing::ElementsAre;

namespace
{

// An ObstacleWood1 (step 1: Log x2, 2 energy; step 2: Log level 2 + Coin, 3 energy) in the middle
// of a 3 x 3 board, with 10 energy.
class DestroyableTest : public GameModelFixture
{
protected:
    void SetUp() override
    {
        // The cells come before the obstacle, and the obstacle before Subject and the
        // subscriptions, since each is reached through the one before.
        World.AddCells(3, 3);
        Item = World.Place({1, 1}, ItemId::ObstacleWood1);
        Subject = Item->GetAttribute<Destroyable>();
        World.SetEnergy(10.0f);
        _connections += Subject->ResourcesProduced().Subscribe(
            [this](IProducible&, const std::shared_ptr<ICellItem>& item) { Produced.push_back(item); });
        _connections += Subject->DestroyStepCompleted().Subscribe([this](IDestroyable&) { ++StepsCompleted; });
        _connections += Subject->Destroyed().Subscribe([this](IDestroyable&) { ++Destroyed; });
    }

    std::shared_ptr<CellItem> Item;
    std::shared_ptr<Destroyable> Subject;
    std::vector<std::shared_ptr<ICellItem>> Produced;
    int StepsCompleted = 0;
    int Destroyed = 0;

private:
    // Declared last, so it is destroyed first, before the vector and the counters that the
    // subscribed handlers write to through this.
    Hearthly::Platform::Subscriptions _connections;
};

} // namespace

TEST_F(DestroyableTest, TwoStepsClearTheObstacleStepByStep)
{
    EXPECT_EQ(Subject->StepsCount(), 2);
    EXPECT_FLOAT_EQ(Subject->GetCurrentDestroyStepPrice(), 2.0f);
    // Two Log units need two free cells. The second step needs two as well, one for the Log of
    // level 2 and one for the Coin.
    EXPECT_EQ(Subject->GetRequiredSpaceForCurrentDestroyStep(), 2);

    Item->Tap();
    EXPECT_EQ(StepsCompleted, 1);
    EXPECT_EQ(Destroyed, 0);
    EXPECT_EQ(Subject->CurrentDestroyStep(), 1);
    EXPECT_FLOAT_EQ(World.Stats.Energy(), 8.0f);
    ASSERT_EQ(Produced.size(), 2u);
    EXPECT_EQ(World.CellAt({1, 0})->OccupiedBy(), Produced[0]) << "nearest first: below, then left";
    EXPECT_EQ(World.CellAt({0, 1})->OccupiedBy(), Produced[1]);
    EXPECT_FLOAT_EQ(Subject->GetCurrentDestroyStepPrice(), 3.0f);
    EXPECT_EQ(Subject->GetRequiredSpaceForCurrentDestroyStep(), 2);

    Item->Tap();
    EXPECT_EQ(Destroyed, 1);
    EXPECT_TRUE(Subject->IsDestroyedCompletely());
    EXPECT_FLOAT_EQ(World.Stats.Energy(), 5.0f);
    ASSERT_EQ(Produced.size(), 4u);
    EXPECT_EQ(Produced[2]->Id(), ItemId::Log);
    EXPECT_EQ(Produced[2]->GetAttribute<IMergable>()->Level(), 2);
    EXPECT_THAT(AttributeNames(*Produced[3]), ElementsAre("CollectableResource", "Mergable", "Draggable", "StorehouseItem"));
    EXPECT_TRUE(World.CellAt({1, 1})->IsEmpty());
    EXPECT_FLOAT_EQ(Subject->GetCurrentDestroyStepPrice(), 0.0f);
    EXPECT_EQ(Subject->GetRequiredSpaceForCurrentDestroyStep(), 0);

    // The fixture still holds the item, so it can be tapped after its cell was emptied; this third
    // tap finds no step to run.
    Item->Tap();
    EXPECT_EQ(Produced.size(), 4u) << "nothing left to clear";
}

TEST_F(DestroyableTest, TooFewFreeCellsShowsTheMessageAndTakesNoEnergy)
{
    // One free cell is left while the first step needs two, so the tap is refused before any
    // energy is taken.
    World.FillBoardLeaving(1);
    Item->Tap();
    ASSERT_EQ(World.Messages.size(), 1u);
    EXPECT_EQ(World.Messages[0].MessageSender, GameMessageSender::Grid);
    EXPECT_EQ(World.Messages[0].Text, "Free some cells first");
    EXPECT_FLOAT_EQ(World.Stats.Energy(), 10.0f);
    EXPECT_EQ(Subject->CurrentDestroyStep(), 0);
    EXPECT_TRUE(Produced.empty());
}

TEST_F(DestroyableTest, TooLittleEnergyStopsSilently)
{
    World.SetEnergy(1.9f);
    Item->Tap();
    EXPECT_TRUE(World.Messages.empty()) << "the input checks the energy beforehand";
    EXPECT_EQ(Subject->CurrentDestroyStep(), 0);
    // 1.9 was just short of the price of 2; exactly 2 is enough and leaves 0.
    World.SetEnergy(2.0f);
    Item->Tap();
    EXPECT_EQ(Subject->CurrentDestroyStep(), 1);
    EXPECT_FLOAT_EQ(World.Stats.Energy(), 0.0f);
}

TEST_F(DestroyableTest, DropsOfChestKindsAreChestsAndChanceDecidesEachUnit)
{
    // A reference into the content, so the drops change for the obstacle that SetUp has already
    // placed.
    auto& step = World.Content().Game._obstacles[0].Steps[0];
    step.DropResources = {Config::DropResource{ItemId::ChestWood, 1, 2}, Config::DropResource{ItemId::Stone, 3, 1, 0.5f}};
    // Three Stone units at chance 0.5 give two stones: the draw of 0.7 lies above the chance and
    // drops nothing.
    World.Random.UseScripted().QueueValues({0.0f, 0.2f, 0.7f, 0.5f});

    Item->Tap();

    ASSERT_EQ(Produced.size(), 3u);
    EXPECT_THAT(AttributeNames(*Produced[0]), ElementsAre("Chest", "Mergable", "Draggable", "StorehouseItem"));
    EXPECT_EQ(Produced[0]->GetAttribute<IMergable>()->Level(), 2);
    EXPECT_EQ(Produced[1]->Id(), ItemId::Stone);
    EXPECT_EQ(Produced[2]->Id(), ItemId::Stone);
}

TEST_F(DestroyableTest, AnObstacleWithoutConfigurationLogsAndStays)
{
    auto stone = World.Place({0, 0}, ItemId::ObstacleStone1);
    auto destroyable = stone->GetAttribute<IDestroyable>();
    EXPECT_EQ(destroyable->StepsCount(), 0);
    EXPECT_FLOAT_EQ(destroyable->GetCurrentDestroyStepPrice(), 0.0f);

    stone->Tap();
    EXPECT_THAT(World.Log.Errors(), ElementsAre("Can not find config for ObstacleStone1"));
    EXPECT_EQ(World.CellAt({0, 0})->CellItem(), stone);
}

TEST_F(DestroyableTest, ARestoredStepContinuesFromThere)
{
    // Starting at index 1 skips the first step, so one tap gives the two drops of the second and
    // destroys the obstacle.
    Subject->SetCurrentStep(1);
    Item->Tap();
    EXPECT_EQ(Destroyed, 1);
    EXPECT_EQ(Produced.size(), 2u);

    // A saved step past the configuration (changed content) clears nothing and does not crash.
    auto other = World.Place({0, 0}, ItemId::ObstacleWood1);
    other->GetAttribute<Destroyable>()->SetCurrentStep(7);
    other->Tap();
    EXPECT_FLOAT_EQ(other->GetAttribute<Destroyable>()->GetCurrentDestroyStepPrice(), 0.0f);
    EXPECT_EQ(World.CellAt({0, 0})->CellItem(), other);
}
