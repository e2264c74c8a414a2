/*
 * Checks the workshop state machine: a tap in Ready spends energy and hands out the items of one
 * step, a count-down on the fake loop leads back to Ready, the last step leads to Broken, and a
 * tap in Broken turns the workshop into its drop table and empties the cell. Most tests share one
 * workshop whose events are recorded in counters and a list, and they move time by hand through
 * the loop or the clock. Others edit the content record or set state, counter and remaining time
 * directly to reach refusals and odd data. Refused taps are checked for leaving energy, counter
 * and state as they were.
 */
#include "GameModel/Workshop.h"

#include "Config/ConfigLookups.h"
#include "GameModel/Mergable.h"
#include "Support/GameModelFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Hearthly::Merge;
using namespace Hearthly::Merge::Testing;
using ::testing::ElementsAre;

namespace
{

// A LogClearingWorkshop (3 steps: WoodPlank x2 / 1 energy / 10 s, x1 / 2 / 20 s, x3 / 3 / 30 s;
// break-up Coin x2) on a 4 x 4 board, still Ready, with 10 energy.
class WorkshopTest : public GameModelFixture
{
protected:
    void SetUp() override
    {
        World.AddCells(4, 4);
        Item = World.Place({0, 0}, ItemId::Log, 5);
        Subject = Item->ConvertToWorkshop();
        World.SetEnergy(10.0f);
        // The items are only collected here and not put on the board, so products take up no cells
        // and free space changes only when a test changes it.
        _connections += Subject->ResourcesProduced().Subscribe(
            [this](IProducible&, const std::shared_ptr<ICellItem>& item) { Produced.push_back(item); });
        _connections += Subject->StateChanged().Subscribe([this] { ++Ticks; });
        _connections += Subject->Deconstructed().Subscribe([this](IWorkshop&) { ++Deconstructed; });
    }

    // Gives write access to the record behind Subject. The tests edit it after SetUp has already
    // made the workshop and rely on the next call seeing the change.
    Config::Workshop& Model()
    {
        return World.Content().Game.Workshops[0];
    }

    std::shared_ptr<CellItem> Item;
    std::shared_ptr<Workshop> Subject;
    std::vector<std::shared_ptr<ICellItem>> Produced;
    int Ticks = 0;
    int Deconstructed = 0;

private:
    // Declared last, so it is destroyed before the list and the counters that the callbacks write
    // to.
    Hearthly::Platform::Subscriptions _connections;
};

} // namespace

TEST_F(WorkshopTest, CountDownOfTSecondsBecomesReadyAfterTPlusOneTicks)
{
    int itemChanges = 0;
    int gridChanges = 0;
    auto a = Item->StateChanged().Subscribe([&](const auto&) { ++itemChanges; });
    auto b = World.Board.StateChanged().Subscribe([&] { ++gridChanges; });

    Subject->StartProducing();
    EXPECT_EQ(Subject->State(), WorkshopStates::Producing);
    EXPECT_EQ(Subject->RemainUpgradeTime(), 10);
    EXPECT_EQ(Ticks, 1) << "the first tick is raised at once";
    EXPECT_EQ(Subject->SaveTime(), World.Clock.LocalNow());

    // One tick came at 0 ms and ten more at 1000 to 10 000 ms, which makes 11 ticks and brings the
    // time from 10 to 0. Zero is still Producing: the check at 11 000 ms is what makes it Ready,
    // and only then are the item and the board told.
    World.Loop.AdvanceBy(10'999);
    EXPECT_EQ(Subject->State(), WorkshopStates::Producing);
    EXPECT_EQ(Subject->RemainUpgradeTime(), 0);
    EXPECT_EQ(Ticks, 11);
    EXPECT_EQ(itemChanges, 0);

    World.Loop.AdvanceBy(1);
    EXPECT_EQ(Subject->State(), WorkshopStates::Ready);
    EXPECT_FALSE(Subject->IsProducing());
    EXPECT_EQ(itemChanges, 1);
    EXPECT_EQ(gridChanges, 1);
    EXPECT_EQ(World.Loop.PendingCount(), 0u);
    a.Disconnect();
    b.Disconnect();
}

TEST_F(WorkshopTest, StartingAgainDuringACountDownOnlyResetsTheTime)
{
    Subject->StartProducing();
    World.Loop.AdvanceBy(5000);
    // The second start at 5000 ms must reuse the running loop. A second loop would take off two
    // seconds per second and finish the 10 seconds far too early.
    Subject->StartProducing();
    EXPECT_EQ(Subject->RemainUpgradeTime(), 10);
    EXPECT_EQ(World.Loop.PendingCount(), 1u) << "still one loop";
    // This reaches 15 999 ms, which is 10 999 ms after the restart, so the full T + 1 seconds
    // count from the second start and not from the first.
    World.Loop.AdvanceBy(10'999);
    EXPECT_EQ(Subject->State(), WorkshopStates::Producing);
    World.Loop.AdvanceBy(1000);
    EXPECT_EQ(Subject->State(), WorkshopStates::Ready);
}

TEST_F(WorkshopTest, ThreeStepsProduceThenBreakThenBreakUp)
{
    struct Expected
    {
        size_t Items;
        float EnergyLeft;
        WorkshopStates State;
        int32_t Remain;
    };
    // Energy falls 10 - 1 = 9, 9 - 2 = 7, 7 - 3 = 4. Remain belongs to the following step, because
    // the counter has moved on before the count-down starts: the first tap waits the 20 s of step
    // 2. The 10 s of step 1 do not appear, as the workshop begins Ready. After the last step no
    // count-down starts and the time reads -1.
    const Expected steps[] = {
        {2, 9.0f, WorkshopStates::Producing, 20},
        {1, 7.0f, WorkshopStates::Producing, 30},
        {3, 4.0f, WorkshopStates::Broken, -1},
    };
    size_t producedBefore = 0;
    for (size_t i = 0; i < std::size(steps); ++i)
    {
        SCOPED_TRACE("step " + std::to_string(i + 1));
        ASSERT_EQ(Subject->State(), WorkshopStates::Ready);
        Item->Tap();
        EXPECT_EQ(Produced.size() - producedBefore, steps[i].Items);
        EXPECT_FLOAT_EQ(World.Stats.Energy(), steps[i].EnergyLeft);
        EXPECT_EQ(Subject->State(), steps[i].State);
        EXPECT_EQ(Subject->ProductionsCounter(), static_cast<int32_t>(i + 1));
        EXPECT_EQ(Subject->RemainUpgradeTime(), steps[i].Remain);
        producedBefore = Produced.size();
        if (steps[i].State != WorkshopStates::Producing)
        {
            break;
        }

        // Taps while producing change nothing.
        Item->Tap();
        EXPECT_EQ(Produced.size(), producedBefore);
        EXPECT_FLOAT_EQ(World.Stats.Energy(), steps[i].EnergyLeft);

        // The extra second covers the final check that turns a remaining time of 0 into Ready,
        // which the next round asserts first.
        World.Loop.AdvanceBy((steps[i].Remain + 1) * 1000);
    }
    for (const auto& plank : Produced)
    {
        EXPECT_EQ(plank->Id(), ItemId::WoodPlank);
        EXPECT_THAT(AttributeNames(*plank), ElementsAre("StorehouseItem", "Draggable", "Mergable"));
        EXPECT_EQ(plank->Cell(), nullptr) << "the subscriber places the products";
    }

    ASSERT_EQ(Subject->State(), WorkshopStates::Broken);
    // Drops the six planks so that the count below covers the break-up alone.
    Produced.clear();
    Item->Tap();
    ASSERT_EQ(Produced.size(), 2u);
    for (const auto& coin : Produced)
    {
        EXPECT_EQ(coin->Id(), ItemId::Coin);
        EXPECT_THAT(AttributeNames(*coin), ElementsAre("Mergable", "Draggable", "CollectableResource", "StorehouseItem"));
    }
    EXPECT_EQ(Deconstructed, 1);
    EXPECT_TRUE(World.CellAt({0, 0})->IsEmpty());
    EXPECT_FLOAT_EQ(World.Stats.Energy(), 4.0f) << "breaking up is free";
}

TEST_F(WorkshopTest, EnergyMustNotBeLessThanTheRequirement)
{
    // The first step costs 1 energy, so the cases sit just below, exactly on and above the limit;
    // having exactly the required amount is enough.
    const std::pair<float, bool> cases[] = {{0.99f, false}, {1.0f, true}, {1.5f, true}};
    for (const auto& [energy, produces] : cases)
    {
        SCOPED_TRACE(energy);
        // A tap that produces leaves the workshop Producing with its counter at 1, so both are set
        // back to make each case play step 1 again.
        Subject->SetState(WorkshopStates::Ready);
        Subject->SetProductionsCounter(0);
        World.Messages.clear();
        Produced.clear();
        World.SetEnergy(energy);

        Item->Tap();

        EXPECT_EQ(Produced.size(), produces ? 2u : 0u);
        if (!produces)
        {
            ASSERT_EQ(World.Messages.size(), 1u);
            EXPECT_EQ(World.Messages[0].Caption, "No energy");
            EXPECT_EQ(World.Messages[0].Text, "Wait for energy");
            EXPECT_EQ(World.Messages[0].ButtonText, "Later");
            EXPECT_EQ(World.Messages[0].MessageSender, GameMessageSender::Energy);
            EXPECT_FLOAT_EQ(World.Stats.Energy(), energy);
        }
    }
}

TEST_F(WorkshopTest, TooFewFreeCellsRefusesAndTheNextTapProducesTheSameStep)
{
    // Step 1 makes 2 items and only 1 cell is free. The refusal has to come before the counter and
    // the energy change, otherwise the later tap would play step 2 and give 1 item instead of 2.
    World.FillBoardLeaving(1);
    Item->Tap();

    ASSERT_EQ(World.Messages.size(), 1u);
    EXPECT_EQ(World.Messages[0].Caption, "No space");
    EXPECT_EQ(World.Messages[0].Text, "Free some cells first");
    EXPECT_EQ(World.Messages[0].ButtonText, "OK");
    EXPECT_EQ(World.Messages[0].MessageSender, GameMessageSender::Grid);
    EXPECT_TRUE(Produced.empty());
    EXPECT_EQ(Subject->ProductionsCounter(), 0);
    EXPECT_EQ(Subject->State(), WorkshopStates::Ready);
    EXPECT_FLOAT_EQ(World.Stats.Energy(), 10.0f);

    World.Board.ClearCell({1, 0, 0});
    Item->Tap();
    EXPECT_EQ(Produced.size(), 2u);
    EXPECT_EQ(Subject->ProductionsCounter(), 1);
}

TEST_F(WorkshopTest, BreakUpCountsEveryUnitOfTheDropTableWhateverItsChance)
{
    // Four logs of level 2, each with chance 0.5. All four need a free cell before anything is
    // drawn, so 3 free cells are refused although fewer logs may drop. The workshop's own cell is
    // not counted as free either.
    Model().DropResources = {Config::DropResource{ItemId::Log, 4, 2, 0.5f}};
    Subject->SetState(WorkshopStates::Broken);
    World.FillBoardLeaving(3);

    Item->Tap();
    ASSERT_EQ(World.Messages.size(), 1u);
    EXPECT_EQ(World.Messages[0].MessageSender, GameMessageSender::Grid);
    EXPECT_EQ(Deconstructed, 0);
    EXPECT_FALSE(World.CellAt({0, 0})->IsEmpty());

    World.Board.ClearCell({1, 0, 0});
    // One draw per unit: 0.5 and 0.1 are within the chance and give a log, 0.9 and 0.51 are not.
    // The draw equal to the chance makes the comparison inclusive; a strict one would give a
    // single log.
    World.Random.UseScripted().QueueValues({0.5f, 0.9f, 0.1f, 0.51f});
    Item->Tap();
    ASSERT_EQ(Produced.size(), 2u);
    for (const auto& log : Produced)
    {
        EXPECT_EQ(log->Id(), ItemId::Log);
        EXPECT_EQ(log->GetAttribute<IMergable>()->Level(), 2);
    }
    EXPECT_EQ(Deconstructed, 1);
}

TEST(WorkshopSpeedupTest, PriceIsOneGemPerStartedMinuteAndFreeAtThirtySecondsOrLess)
{
    GameModelWorld world;
    world.AddCells(1, 1);
    auto workshop = world.Place({0, 0}, ItemId::Log, 5)->ConvertToWorkshop();
    // Above 30 seconds the price is the minutes rounded up, so 61 seconds cost 2. The pairs 30/31,
    // 60/61 and 120/121 pin both sides of each jump, and a negative time, which catching up can
    // leave behind, is free.
    const std::pair<int32_t, int32_t> cases[] = {{0, 0},   {30, 0},  {31, 1},  {60, 1},
                                                 {61, 2},  {120, 2}, {121, 3}, {-5, 0}};
    for (const auto& [remain, price] : cases)
    {
        workshop->SetRemainUpgradeTime(remain);
        EXPECT_EQ(workshop->SpeedupPrice(), price) << remain;
    }
}

TEST_F(WorkshopTest, SpeedupMakesItReadyAndTheRunningCountDownEndsAtItsNextTick)
{
    Item->Tap();
    ASSERT_EQ(Subject->State(), WorkshopStates::Producing);
    World.Loop.AdvanceBy(3000);
    const int ticksBefore = Ticks;

    // Speedup changes time and state but leaves the scheduled callback in the loop. That callback
    // finds the workshop no longer Producing one tick later and does not schedule itself again,
    // which the empty loop below shows.
    Subject->Speedup();
    EXPECT_EQ(Subject->RemainUpgradeTime(), 0);
    EXPECT_EQ(Subject->State(), WorkshopStates::Ready);
    EXPECT_EQ(Ticks, ticksBefore) << "raises nothing";

    World.Loop.AdvanceBy(1000);
    EXPECT_FALSE(Subject->IsProducing());
    EXPECT_EQ(World.Loop.PendingCount(), 0u);

    // Speedup must not bring a used-up workshop back to Ready, as that would allow production
    // after the last step.
    Subject->SetState(WorkshopStates::Broken);
    Subject->Speedup();
    EXPECT_EQ(Subject->State(), WorkshopStates::Broken);
}

TEST_F(WorkshopTest, ContinueProducingCatchesUpTheSecondsSinceSaveTime)
{
    struct Case
    {
        int32_t Remain;
        int64_t AbsentMs;
        WorkshopStates State;
        int32_t RemainAfter;
    };
    // The whole seconds away are subtracted: 70 - 100 = -30 is over and is kept negative, while
    // 100 900 ms count as 100 s, so 150 - 100 = 50 goes on Producing. The last case has no time to
    // run and becomes Ready with its -1 unchanged.
    const Case cases[] = {
        {70, 100'000, WorkshopStates::Ready, -30},
        {150, 100'900, WorkshopStates::Producing, 50},
        {-1, 0, WorkshopStates::Ready, -1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Remain);
        // A new world per case keeps a count-down resumed by one case out of the next.
        GameModelWorld world;
        world.AddCells(1, 1);
        auto workshop = world.Place({0, 0}, ItemId::Log, 5)->ConvertToWorkshop();
        workshop->SetState(WorkshopStates::Producing);
        workshop->SetRemainUpgradeTime(c.Remain);
        workshop->SetSaveTime(world.Clock.LocalNow());
        world.Clock.Advance(c.AbsentMs);

        workshop->ContinueProducing();

        EXPECT_EQ(workshop->State(), c.State) << "no tick needed";
        EXPECT_EQ(workshop->RemainUpgradeTime(), c.RemainAfter);
    }
}

TEST_F(WorkshopTest, ContinueProducingFromAnAncientSaveTimeDoesNotOverflow)
{
    Subject->SetState(WorkshopStates::Producing);
    Subject->SetRemainUpgradeTime(10);
    // The seconds since the earliest date can be more than 32 bits hold. Cut down carelessly, they
    // could wrap and leave a positive remaining time, so the result must be both Ready and below
    // zero.
    Subject->SetSaveTime(Hearthly::Platform::LocalDateTime::MinValue());
    Subject->ContinueProducing();
    EXPECT_EQ(Subject->State(), WorkshopStates::Ready);
    EXPECT_LT(Subject->RemainUpgradeTime(), 0);
}

TEST_F(WorkshopTest, DisposeStopsTheCountDownAtItsNextCheck)
{
    Subject->StartProducing();
    World.Loop.AdvanceBy(2000);
    const int ticks = Ticks;
    // Dispose does not touch the state, so the workshop still reads Producing. The callback
    // already scheduled ends at its next run without raising a tick.
    Subject->Dispose();
    World.Loop.AdvanceBy(20'000);
    EXPECT_EQ(Ticks, ticks);
    EXPECT_EQ(Subject->State(), WorkshopStates::Producing);
    EXPECT_EQ(World.Loop.PendingCount(), 0u);
}

TEST_F(WorkshopTest, AnItemDroppedDuringItsCountDownTakesTheCountDownWithIt)
{
    Subject->StartProducing();
    std::weak_ptr<Workshop> watched = Subject;
    // The test's two pointers go first and then the board's. The workshop can only expire if the
    // count-down holds no owning pointer to it, and its callback must leave the loop at that
    // moment, before any time passes.
    Subject.reset();
    Item.reset();
    World.Board.ClearCell({0, 0, 0});
    EXPECT_TRUE(watched.expired());
    EXPECT_EQ(World.Loop.PendingCount(), 0u);
    // Runs the loop past the old end of the count-down, where a callback left behind would reach a
    // destroyed workshop.
    World.Loop.AdvanceBy(20'000);
}

TEST_F(WorkshopTest, RequiredEnergyAndItemsCountFollowTheNextStep)
{
    // The counter is clamped to the valid steps: 3 is past the end and reads the last step, -4
    // reads the first. Both queries therefore give an answer for a finished workshop or a bad
    // counter.
    const std::tuple<int32_t, float, int32_t> cases[] = {{0, 1.0f, 2}, {1, 2.0f, 1}, {2, 3.0f, 3}, {3, 3.0f, 3}, {-4, 1.0f, 2}};
    for (const auto& [counter, energy, count] : cases)
    {
        Subject->SetProductionsCounter(counter);
        EXPECT_FLOAT_EQ(Subject->RequiredEnergy(), energy) << counter;
        EXPECT_EQ(Subject->ItemsCountToBeProduced(), count) << counter;
    }
}

TEST_F(WorkshopTest, AProductWithoutLevelsGetsNoMergable)
{
    World.Place({3, 3}, ItemId::AppleTree, 4);
    auto trees = World.CellAt({3, 3})->CellItem();
    auto apples = trees->ConvertToWorkshop();
    std::vector<std::shared_ptr<ICellItem>> produced;
    // The fixture listens to Subject alone, so this second workshop needs its own subscription,
    // which is cut before the local list goes away.
    auto c = apples->ResourcesProduced().Subscribe(
        [&](IProducible&, const std::shared_ptr<ICellItem>& item) { produced.push_back(item); });
    trees->Tap();
    ASSERT_EQ(produced.size(), 1u);
    EXPECT_EQ(produced[0]->Id(), ItemId::Apple);
    EXPECT_THAT(AttributeNames(*produced[0]), ElementsAre("MergableProduct", "StorehouseItem", "Draggable"));
    EXPECT_EQ(apples->State(), WorkshopStates::Broken) << "its only step is done";
    c.Disconnect();
}

TEST_F(WorkshopTest, WithoutConfigurationATapLogsAndTheEnergyIsFree)
{
    // This item turns into a workshop kind that has no record in the test content, so the lookups
    // inside the workshop fail.
    World.Place({3, 3}, ItemId::Clay, 5);
    auto item = World.CellAt({3, 3})->CellItem();
    auto workshop = item->ConvertToWorkshop();
    ASSERT_EQ(item->Id(), ItemId::Brick1Workshop);
    EXPECT_FLOAT_EQ(workshop->RequiredEnergy(), 0.0f);
    EXPECT_EQ(workshop->ItemsCountToBeProduced(), 0);

    item->Tap();
    // ElementsAre demands exactly one error, so the two queries above must have answered with zero
    // without logging.
    EXPECT_THAT(World.Log.Errors(), ElementsAre("Can not find config for Brick1Workshop"));
    EXPECT_EQ(workshop->State(), WorkshopStates::Ready);

    // Without a record there is no drop table, so even in Broken the tap leaves the item on its
    // cell.
    workshop->SetState(WorkshopStates::Broken);
    item->Tap();
    EXPECT_FALSE(World.CellAt({3, 3})->IsEmpty()) << "nothing to break up into";
}

TEST_F(WorkshopTest, AWorkshopWithoutStepsRefusesToStartAndBreaksOnItsFirstTap)
{
    Model().ProductionSteps.clear();
    // Called directly, because a tap goes another way: the start needs a step at counter 0, logs
    // that there is none and schedules nothing.
    Subject->StartProducing();
    EXPECT_EQ(Subject->State(), WorkshopStates::Ready);
    EXPECT_THAT(World.Log.Errors(), ElementsAre("Workshop LogClearingWorkshop has no production step 0"));
    EXPECT_EQ(World.Loop.PendingCount(), 0u);

    // With no steps the counter is already at the end, so the tap produces nothing and goes to
    // Broken. The drop table is still there, so the second tap breaks the workshop up.
    Item->Tap();
    EXPECT_TRUE(Produced.empty());
    EXPECT_EQ(Subject->State(), WorkshopStates::Broken);
    Item->Tap();
    EXPECT_EQ(Deconstructed, 1);
}

TEST_F(WorkshopTest, AProductOfAnUnknownKindIsRefused)
{
    // The kind is checked before anything is spent, so the counter stays at 0 and the energy at
    // 10.
    Model().ProducingResourceId = static_cast<ItemId>(999);
    Item->Tap();
    EXPECT_TRUE(Produced.empty());
    EXPECT_EQ(Subject->ProductionsCounter(), 0);
    EXPECT_FLOAT_EQ(World.Stats.Energy(), 10.0f);
    EXPECT_THAT(World.Log.Errors(), ElementsAre("Workshop LogClearingWorkshop produces an unknown item kind 999"));
}

TEST_F(WorkshopTest, ATapThatProducesTellsTheItemOnceAfterTheEnergyIsTaken)
{
    std::vector<float> energyWhenTold;
    auto a = Item->StateChanged().Subscribe([&](const auto&) { energyWhenTold.push_back(World.Stats.Energy()); });
    int gridChanges = 0;
    auto b = World.Board.StateChanged().Subscribe([&] { ++gridChanges; });
    const int ticks = Ticks;
    Item->Tap();
    // The single entry shows both that the item is told once and that 10 - 1 = 9 is already booked
    // when listeners look.
    EXPECT_THAT(energyWhenTold, ElementsAre(9.0f));
    // A lower bound, as the test does not fix how often the board reports during one tap.
    EXPECT_GE(gridChanges, 1);
    EXPECT_EQ(Ticks - ticks, 2) << "the first count-down tick and the tap";
    a.Disconnect();
    b.Disconnect();
}
