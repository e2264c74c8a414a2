/*
 * Drives a house's upgrade countdown and its three baskets on a manual clock, so hours pass
 * without waiting. The fixture builds a house from a small config and the clock, scheduler, texts
 * and log it owns. AdvanceBy on the scheduler lets the one-second ticks run, while Advance on the
 * clock alone stands for time in the background, which the house makes up for when UpdateTimer or
 * SetModel brings it a saved time. The last tests put several houses into a BuildingsService,
 * connect its storage house to the content unlocker, and try very long absences.
 */
#include "Buildings/BuildingConfig.h"
#include "Buildings/BuildingsService.h"
#include "Config/HousesConfig.h"
#include "Config/StorehouseConfig.h"
#include "ContentUnlocker/ContentUnlocker.h"
#include "GameMessageSystem/GameMessages.h"
#include "Platform/CapturingLog.h"
#include "Platform/Localisation.h"
#include "Platform/ManualClock.h"
#include "Platform/Scheduler.h"
#include "PlayerInfo/PlayerInfo.h"
#include "PlayerStats/PlayerStats.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Hearthly::Merge;
using Hearthly::Platform::ScopedConnection;
using ::testing::ElementsAre;

namespace
{

// Grade g with s stars fills a basket in timesByGrade[g - 1] + s seconds.
Config::HouseConfig MakeHouse(HouseId id, std::vector<int32_t> timesByGrade = {300, 300, 300})
{
    Config::HouseConfig config;
    config._houseId = id;
    for (int32_t base : timesByGrade)
    {
        Config::Grade grade;
        // Six entries, for 0 to 5 stars. Each differs by a second, so a wrong star index shows up
        // as a wrong time: base 300 gives 300, 301 ... 305.
        for (int32_t s = 0; s < 6; ++s)
        {
            grade.StarsTimeConfig.push_back({base + s});
        }
        config._levels.push_back(grade);
    }
    return config;
}

class BuildingConfigTest : public ::testing::Test
{
protected:
    BuildingConfigTest() { localisation.SetTranslation("UI/Free", "Free"); }

    std::unique_ptr<BuildingConfig> Make(HouseId id = HouseId::CowFarm, int32_t level = 1)
    {
        // The level is set before a test can subscribe, so the events it raises are not counted.
        auto house = std::make_unique<BuildingConfig>(MakeHouse(id), loop, clock, localisation, log);
        house->SetLevel(level);
        return house;
    }

    void SetBaskets(BuildingConfig& house, float b1, float b2, float b3)
    {
        // Starts from a copy of the present state, so the level and a running upgrade survive the
        // change of baskets.
        BuildingModel m;
        m.CopyStateFrom(house.Model());
        m.GenerationProgress1 = b1;
        m.GenerationProgress2 = b2;
        m.GenerationProgress3 = b3;
        // SetModel adds the time since SaveTime to the baskets, so an older date here would fill
        // them beyond the values asked for.
        m.SaveTime = clock.LocalNow();
        house.SetModel(m);
    }

    static std::vector<float> Baskets(const BuildingConfig& house)
    {
        return {house.GenerationProgress1(), house.GenerationProgress2(), house.GenerationProgress3()};
    }

    // The scheduler is built from the clock, so the clock must be declared first.
    Hearthly::Platform::ManualClock clock;
    Hearthly::Platform::Scheduler loop{clock};
    Hearthly::Platform::CapturingLog log;
    Hearthly::Platform::Localisation localisation;
};

TEST(BuildingLevels, GradesAndStarsFollowFromTheLevel)
{
    struct Case
    {
        int32_t level, grade, stars;
    };
    // A grade spans six levels: level = (grade - 1) * 6 + stars + 1. Level 7 is therefore grade 2
    // without stars and level 12 is grade 2 with five. Level 0 and below do not fit the formula
    // and have no stars.
    for (const auto& c : std::vector<Case>{{1, 1, 0}, {6, 1, 5}, {7, 2, 0}, {12, 2, 5}, {13, 3, 0}, {18, 3, 5},
                                           {0, 0, 0}, {-1, -1, 0}})
    {
        EXPECT_EQ(BuildingConfig::GetGradeFromLevel(c.level), c.grade) << "level " << c.level;
        EXPECT_EQ(BuildingConfig::GetSubgradeFromLevel(c.level), c.stars) << "level " << c.level;
        // The way back from grade and stars is checked from level 0 up; -1 is only read in one
        // direction.
        if (c.level >= 0)
        {
            EXPECT_EQ(BuildingConfig::GetLevel(c.grade, c.stars), c.level);
        }
    }
    EXPECT_EQ(BuildingConfig::GetLevel(2, 3), 10);
}

TEST_F(BuildingConfigTest, AnUpgradeCountsDownEverySecondAndAppliesTheLevelAtZero)
{
    auto house = Make(HouseId::CowFarm, 1);
    std::vector<std::string> trace;
    ScopedConnection a = house->Model().BuildingStarted.Subscribe([&](HouseId) { trace.push_back("started"); });
    ScopedConnection b = house->UpgradeStarted().Subscribe([&] { trace.push_back("upgrade"); });
    ScopedConnection c = house->Model().BuildingCompleted.Subscribe([&] { trace.push_back("completed"); });
    ScopedConnection d = house->LevelChanged().Subscribe([&] { trace.push_back("level"); });
    int ticks = 0;
    ScopedConnection e = house->Changed().Subscribe([&] { ++ticks; });

    // Five seconds of building towards grade 2 with 3 stars, which is level (2 - 1) * 6 + 3 + 1 =
    // 10. The returned task completes when the countdown has ended.
    auto upgrade = house->LevelUp(5, 2, 3);
    EXPECT_TRUE(house->IsUpgradeInProgress());
    EXPECT_EQ(house->RemainUpgradeTime(), 5);
    // The first tick comes a full second after the start, so 4000 ms hold four ticks and leave 5 -
    // 4 = 1 second.
    loop.AdvanceBy(4000);
    EXPECT_EQ(house->RemainUpgradeTime(), 1);
    EXPECT_FALSE(upgrade.IsCompleted());
    EXPECT_EQ(ticks, 4);

    loop.AdvanceBy(1000);
    EXPECT_TRUE(upgrade.IsCompleted());
    EXPECT_EQ(house->CurrentLevel(), 10);
    EXPECT_FALSE(house->IsUpgradeInProgress());
    EXPECT_TRUE(house->Model().IsBuildCompleted);
    // Listeners depend on this order: both start events come before both end events, and the
    // completion is announced ahead of the level change.
    EXPECT_THAT(trace, ElementsAre("started", "upgrade", "completed", "level"));
    EXPECT_TRUE(house->IsGenerationStarted()) << "a finished upgrade starts the baskets";
}

TEST_F(BuildingConfigTest, ASpeedUpFinishesTheUpgradeOnTheNextTurnOfTheLoop)
{
    auto house = Make(HouseId::CowFarm, 1);
    auto upgrade = house->LevelUp(600, 1, 2);
    loop.AdvanceBy(2000);
    // 598 seconds are left and each begun minute costs one: 598 / 60 is 9.97, rounded up to 10.
    EXPECT_EQ(house->SpeedupPrice(), 10);

    // Speedup only brings the remaining time to zero. The level is applied when the scheduler runs
    // next, hence the RunDue before the level is checked.
    house->Speedup();
    EXPECT_EQ(house->RemainUpgradeTime(), 0);
    loop.RunDue();
    EXPECT_TRUE(upgrade.IsCompleted());
    EXPECT_EQ(house->CurrentLevel(), 3);
}

TEST_F(BuildingConfigTest, TheUpgradePriceTextAndChargeFollowOneRule)
{
    auto house = Make(HouseId::CowFarm, 1);
    struct Case
    {
        int32_t remaining, price;
        std::string text;
    };
    // One for each begun minute, but free from 30 seconds down. So 31 costs 1, 61 and 90 both cost
    // 2, and 30 is already free.
    for (const auto& c : std::vector<Case>{{31, 1, "1"}, {30, 0, "Free"}, {29, 0, "Free"}, {90, 2, "2"}, {61, 2, "2"},
                                           {0, 0, "Free"}})
    {
        // Each call replaces the upgrade of the case before, so one house serves the whole table.
        auto upgrade = house->LevelUp(c.remaining, 1, 1);
        EXPECT_EQ(house->SpeedupPrice(), c.price) << c.remaining << " s";
        EXPECT_EQ(house->GetSpeedupUpgradePriceText(), c.text) << c.remaining << " s";
    }
}

TEST_F(BuildingConfigTest, TheBasketPriceIsFreeOnlyBelowThirtySeconds)
{
    auto house = Make(HouseId::CowFarm, 1); // T = 300
    // 270 of 300 seconds leaves exactly 30, which still costs 1. An upgrade with 30 seconds left
    // is free, so the two limits differ by one second and must not be merged into one rule.
    SetBaskets(*house, 270, 0, 0);
    EXPECT_EQ(house->GetRemainGenerationTime(), 30);
    EXPECT_EQ(house->GetSpeedupGenerationPrice(), 1);
    EXPECT_EQ(house->GetSpeedupGenerationPriceText(), "1");
    SetBaskets(*house, 271, 0, 0);
    EXPECT_EQ(house->GetSpeedupGenerationPrice(), 0);
    EXPECT_EQ(house->GetSpeedupGenerationPriceText(), "Free");
}

TEST_F(BuildingConfigTest, ANewerUpgradeReplacesARunningOneSoOnlyOneCountdownTicks)
{
    auto house = Make(HouseId::CowFarm, 1);
    int ticks = 0;
    ScopedConnection c = house->Changed().Subscribe([&] { ++ticks; });
    auto first = house->LevelUp(10, 1, 1);
    loop.AdvanceBy(500);
    // Replaces the first upgrade before its first tick. The new countdown ticks at 1.5 s, 2.5 s
    // and 3.5 s, counted from the start of the test.
    auto second = house->LevelUp(3, 1, 4);
    loop.AdvanceBy(500);
    EXPECT_TRUE(first.IsCompleted()) << "the replaced upgrade ends";
    ticks = 0;
    // Covers 1.0 s to 3.0 s, which holds the ticks at 1.5 s and 2.5 s. A surviving first countdown
    // would add those at 2.0 s and 3.0 s and make it four.
    loop.AdvanceBy(2000);
    EXPECT_EQ(ticks, 2) << "one tick a second";
    EXPECT_EQ(house->RemainUpgradeTime(), 1);
    loop.AdvanceBy(1000);
    EXPECT_TRUE(second.IsCompleted());
    EXPECT_EQ(house->CurrentLevel(), 5);
}

TEST_F(BuildingConfigTest, ComingBackAfterTheUpgradeTimeFinishesItAtZero)
{
    struct Case
    {
        int64_t awaySeconds;
    };
    // Ten of the 100 seconds tick away first, so 90 are left: the absences match the rest exactly,
    // pass it by one second, and pass it by far.
    for (const auto& c : std::vector<Case>{{90}, {91}, {5000}})
    {
        auto house = Make(HouseId::CowFarm, 1);
        auto upgrade = house->LevelUp(100, 2, 0);
        loop.AdvanceBy(10000);
        // Taken before the clock moves, because the time away is measured from this date to the
        // present.
        const auto saved = house->Model().SaveTime;
        clock.Advance(c.awaySeconds * 1000); // in the background: no frames, no ticks
        house->UpdateTimer(saved);
        EXPECT_EQ(house->RemainUpgradeTime(), 0) << c.awaySeconds;
        EXPECT_FALSE(house->IsUpgradeInProgress()) << c.awaySeconds;
        // UpdateTimer already ended the countdown, but the waiting task and the new level follow
        // on the scheduler's next run.
        loop.RunDue();
        EXPECT_TRUE(upgrade.IsCompleted()) << c.awaySeconds;
        EXPECT_EQ(house->CurrentLevel(), 7) << c.awaySeconds;
    }
}

TEST_F(BuildingConfigTest, TimeAwayFillsTheFirstBasketAndCarriesOnlyTheRemainder)
{
    struct Case
    {
        int32_t level;
        float b1, b2, b3;
        int64_t away;
        std::vector<float> expected;
    };
    // T is 300 s at grades 1 to 3 without stars.
    const std::vector<Case> cases{
        {13, 0, 0, 0, 310, {300, 10, 0}},     // not three baskets for 310 s
        {13, 0, 0, 0, 3600, {300, 300, 300}}, // capped at full
        {13, 200, 0, 0, 150, {300, 50, 0}},
        {13, 300, 100, 0, 250, {300, 300, 50}},
        {7, 100, 0, 0, 450, {300, 250, 0}},
        {7, 0, 0, 0, 700, {300, 300, 0}},
        {1, 0, 0, 0, 3600, {300, 0, 0}},
        {1, 10, 0, 0, 20, {30, 0, 0}},
        {0, 0, 0, 0, 3600, {0, 0, 0}}, // level 0 has no baskets
    };
    for (const auto& c : cases)
    {
        auto house = Make(HouseId::CowFarm, c.level);
        SetBaskets(*house, c.b1, c.b2, c.b3);
        const auto saved = clock.LocalNow();
        // Moves only the clock; no tick runs, so all the progress comes from UpdateTimer.
        clock.Advance(c.away * 1000);
        house->UpdateTimer(saved);
        EXPECT_EQ(Baskets(*house), c.expected) << "level " << c.level << " away " << c.away;
    }
}

TEST_F(BuildingConfigTest, AClockSetBackOrAMissingDateCountsAsNoTimeAway)
{
    auto house = Make(HouseId::CowFarm, 13);
    auto upgrade = house->LevelUp(100, 3, 1);
    // Done after LevelUp on purpose: the copied model carries the running upgrade, which must come
    // through the restore with its 100 seconds.
    SetBaskets(*house, 50, 0, 0);

    house->UpdateTimer(clock.LocalNow().AddSeconds(3600)); // saved "in the future": the clock went back
    // MinValue stands for a date that was never saved. Counted as a real one, it would fill every
    // basket and finish the upgrade.
    house->UpdateTimer(Hearthly::Platform::LocalDateTime::MinValue());
    EXPECT_EQ(Baskets(*house), (std::vector<float>{50, 0, 0}));
    EXPECT_EQ(house->RemainUpgradeTime(), 100);
    EXPECT_TRUE(house->IsUpgradeInProgress());

    // The same for a restore.
    BuildingModel saved;
    saved.CopyStateFrom(house->Model());
    // Dated more than a day ahead, so a plain subtraction would give a negative time away and take
    // progress from the baskets.
    saved.SaveTime = clock.LocalNow().AddSeconds(99999);
    house->SetModel(saved);
    EXPECT_EQ(Baskets(*house), (std::vector<float>{50, 0, 0}));
    EXPECT_EQ(house->RemainUpgradeTime(), 100);
}

TEST_F(BuildingConfigTest, ARestoreCatchesUpAndNeverLeavesANegativeUpgradeTime)
{
    auto house = Make(HouseId::FishFarm, 1);
    int levelChanged = 0;
    ScopedConnection c = house->LevelChanged().Subscribe([&] { ++levelChanged; });
    BuildingModel saved(HouseId::FishFarm, {});
    saved.CurrentLevel = 7;
    saved.IsBuildingInProgress = true;
    saved.RemainingUpgradeTime = 20;
    saved.GenerationProgress1 = 250;
    saved.SaveTime = clock.LocalNow();
    // 100 seconds away, with 20 left on the upgrade and 250 in the first basket. The upgrade stops
    // at 0 instead of -80, and 250 + 100 = 350 fills the first basket and leaves 50 for the
    // second.
    clock.Advance(100'000);

    house->SetModel(saved);
    EXPECT_EQ(levelChanged, 1);
    EXPECT_EQ(house->CurrentLevel(), 7);
    EXPECT_EQ(house->RemainUpgradeTime(), 0);
    EXPECT_TRUE(house->IsUpgradeInProgress()) << "the upgrade task resumes it and it ends at once";
    EXPECT_EQ(Baskets(*house), (std::vector<float>{300, 50, 0}));

    // An upgrade of zero seconds completes inside the call, without a run of the scheduler. Grade
    // 2 with 1 star is level 8.
    auto resumed = house->LevelUp(house->RemainUpgradeTime(), 2, 1);
    EXPECT_TRUE(resumed.IsCompleted());
    EXPECT_EQ(house->CurrentLevel(), 8);
}

TEST_F(BuildingConfigTest, TheFillingLoopAddsOneSecondAtATimeToTheFirstBasketNotFull)
{
    auto house = Make(HouseId::CowFarm, 7);
    SetBaskets(*house, 298, 0, 0);
    house->StartGeneration();
    // Four ticks: two take the first basket from 298 to 300, the other two go to the second. The
    // last tick falls on the present moment, so SaveTime equals the clock.
    loop.AdvanceBy(4000);
    EXPECT_EQ(Baskets(*house), (std::vector<float>{300, 2, 0}));
    EXPECT_EQ(house->Model().SaveTime, clock.LocalNow());
}

TEST_F(BuildingConfigTest, AStopAndAStartWithinASecondLeaveOneLoop)
{
    auto house = Make(HouseId::CowFarm, 1);
    house->StartGeneration();
    house->StartGeneration();
    loop.AdvanceBy(500);
    // Half a second in, before the first tick. A loop that outlived this would tick at 1 s, 2 s
    // ... 10 s beside the new one and bring the progress to 20.
    house->Stop();
    house->StartGeneration();
    loop.AdvanceBy(10'000);
    // The first loop was stopped before its first tick; the second ticked at 1.5 s, 2.5 s ... 10.5 s.
    EXPECT_EQ(house->GenerationProgress1(), 10.0f);
}

TEST_F(BuildingConfigTest, CollectingTakesTheLastFullBasketAndMovesTheRestDown)
{
    struct Case
    {
        int32_t level;
        std::vector<float> before;
        bool taken;
        std::vector<float> after;
    };
    // The last full basket is emptied and a partly filled one behind it moves into its place:
    // {300, 300, 40} becomes {300, 40, 0}. A basket one second short is not taken, and at level 0
    // even a full one stays.
    const std::vector<Case> cases{
        {13, {300, 300, 40}, true, {300, 40, 0}},
        {13, {300, 300, 300}, true, {300, 300, 0}},
        {13, {300, 40, 0}, true, {40, 0, 0}},
        {13, {40, 0, 0}, false, {40, 0, 0}},
        {7, {300, 40, 0}, true, {40, 0, 0}},
        {7, {300, 300, 0}, true, {300, 0, 0}},
        {7, {20, 0, 0}, false, {20, 0, 0}},
        {1, {300, 0, 0}, true, {0, 0, 0}},
        {1, {299, 0, 0}, false, {299, 0, 0}},
        {0, {300, 0, 0}, false, {300, 0, 0}},
    };
    for (const auto& c : cases)
    {
        auto house = Make(HouseId::ChickenCoop, c.level);
        // The house passes this position on with the event, where listeners get it as their second
        // argument.
        house->BasketPosition = {1, 2, 0};
        SetBaskets(*house, c.before[0], c.before[1], c.before[2]);
        int events = 0;
        int changed = 0;
        ScopedConnection e = house->BasketResourceTaken().Subscribe([&](BuildingConfig& h, Hearthly::Platform::Vector3 p) {
            ++events;
            EXPECT_EQ(&h, house.get());
            EXPECT_EQ(p.y, 2.0f);
        });
        // Subscribed after SetBaskets, so only changes made by Collect are counted; a refused
        // collect must raise nothing.
        ScopedConnection s = house->Changed().Subscribe([&] { ++changed; });
        EXPECT_EQ(house->Collect(), c.taken) << "level " << c.level;
        EXPECT_EQ(events, c.taken ? 1 : 0);
        EXPECT_EQ(changed, c.taken ? 1 : 0) << "a collected basket is saved at once";
        EXPECT_EQ(Baskets(*house), c.after) << "level " << c.level;
    }
}

TEST_F(BuildingConfigTest, TheStorageHouseHasNoProductAndNeverCollectsOne)
{
    EXPECT_FALSE(BuildingConfig::GetProduct(HouseId::Storage).has_value());
    EXPECT_EQ(BuildingConfig::GetProduct(HouseId::SheriffHouse), ItemId::Coin);
    EXPECT_EQ(BuildingConfig::GetProduct(HouseId::FishFarm), ItemId::Fish);

    auto storage = Make(HouseId::Storage, 13);
    // The baskets are full and the level is high enough, so the missing product is the one thing
    // left to stop Collect.
    SetBaskets(*storage, 300, 300, 300);
    int events = 0;
    ScopedConnection e = storage->BasketResourceTaken().Subscribe([&](BuildingConfig&, auto) { ++events; });
    EXPECT_FALSE(storage->Collect());
    EXPECT_EQ(events, 0);

    // A second house with empty baskets, since full ones would hide unwanted filling. Without a
    // product the loop does not start, and neither time away nor a speed-up adds anything.
    auto empty = Make(HouseId::Storage, 13);
    empty->StartGeneration();
    EXPECT_FALSE(empty->IsGenerationStarted());
    const auto saved = clock.LocalNow();
    clock.Advance(3600'000);
    empty->UpdateTimer(saved);
    empty->SpeedupGeneration();
    EXPECT_EQ(Baskets(*empty), (std::vector<float>{0, 0, 0}));
    EXPECT_EQ(empty->GetRemainGenerationTime(), 0);
}

TEST_F(BuildingConfigTest, SpeedingUpTheBasketsFillsTheOneBeingFilled)
{
    auto house = Make(HouseId::CowFarm, 13);
    SetBaskets(*house, 300, 12, 0);
    house->SpeedupGeneration();
    EXPECT_EQ(Baskets(*house), (std::vector<float>{300, 300, 0}));
    // The first of these calls fills the third basket; the second finds all of them full and
    // changes nothing.
    house->SpeedupGeneration();
    house->SpeedupGeneration();
    EXPECT_EQ(Baskets(*house), (std::vector<float>{300, 300, 300}));
    EXPECT_EQ(house->GetRemainGenerationTime(), 0);
}

TEST_F(BuildingConfigTest, StarsChooseTheFillTime)
{
    // Level 10 reads entry 3 of the second grade, 300 + 3. With 3 seconds filled, 300 remain.
    auto house = Make(HouseId::CowFarm, 10); // grade 2, 3 stars: 303 s
    EXPECT_EQ(house->TimeOfRespawnResource(), 303);
    SetBaskets(*house, 3, 0, 0);
    EXPECT_EQ(house->GetRemainGenerationTime(), 300);
}

TEST(BuildingsService, HousesAreListedInTheSavedOrderAndAMissingOneIsLogged)
{
    Hearthly::Platform::ManualClock clock;
    Hearthly::Platform::Scheduler loop{clock};
    Hearthly::Platform::CapturingLog log;
    Hearthly::Platform::Localisation localisation;
    Config::HousesConfig config;
    // Given in another order and without FishFarm, to show that the service's list follows neither
    // the order nor the gaps of the config.
    for (HouseId id : {HouseId::ChickenCoop, HouseId::SheriffHouse, HouseId::CowFarm, HouseId::Storage})
    {
        config.Houses.push_back(MakeHouse(id));
    }
    BuildingsService houses(config, loop, clock, localisation, log);

    std::vector<HouseId> order;
    for (auto* house : houses.Houses())
    {
        order.push_back(house->GetHouseId());
    }
    // FishFarm keeps its place though it has no config. Dropping it would shift the houses after
    // it, and with them every lookup by index.
    EXPECT_THAT(order, ElementsAre(HouseId::SheriffHouse, HouseId::Storage, HouseId::FishFarm, HouseId::CowFarm,
                                   HouseId::ChickenCoop));
    EXPECT_THAT(log.Errors(), ElementsAre("Can not find config for FishFarm"));
    EXPECT_EQ(houses.HouseLevels().size(), 5u);
    EXPECT_EQ(houses.HouseLevels()[1]->GetHouseId(), HouseId::Storage);
    EXPECT_EQ(houses.Find(HouseId::CowFarm), houses.Houses()[3]);

    int changed = 0;
    ScopedConnection c = houses.Changed().Subscribe([&] { ++changed; });
    houses.Find(HouseId::ChickenCoop)->SetLevel(1);
    // Starts all houses, but those at level 0 have no baskets to fill, so only the chicken coop
    // ticks.
    houses.StartGeneration();
    loop.AdvanceBy(1000);
    EXPECT_EQ(changed, 2) << "the level, then one tick of the one house above level 0";
}

} // namespace

namespace
{

TEST_F(BuildingConfigTest, TheStorageSlotsFollowTheStorageHouseOfTheService)
{
    Config::HousesConfig config;
    for (HouseId id : Config::HousesConfig::Order)
    {
        config.Houses.push_back(MakeHouse(id));
    }
    BuildingsService houses(config, loop, clock, localisation, log);
    Config::StorehouseConfig storehouseConfig;
    GameMessages messages{localisation};
    PlayerStats stats;
    PlayerInfo playerInfo{&stats, loop, log};
    // Takes the levels from the service's own houses, so it sees an upgrade there without being
    // told separately.
    ContentUnlocker unlocker(playerInfo, storehouseConfig, messages, houses.HouseLevels());

    auto upgrade = houses.Find(HouseId::Storage)->LevelUp(3, 1, 1);
    // A level on another house must not open storage slots; the storage house itself stays at
    // level 0 until its three seconds are over.
    houses.Find(HouseId::CowFarm)->SetLevel(4);
    EXPECT_EQ(unlocker.UnlockedStorageSlots(), 0);
    loop.AdvanceBy(3000);
    EXPECT_EQ(houses.Find(HouseId::Storage)->CurrentLevel(), 2);
    EXPECT_EQ(unlocker.UnlockedStorageSlots(), 1);
}

} // namespace

namespace
{

TEST_F(BuildingConfigTest, CenturiesAwayFitTheTimersWithoutOverflow)
{
    auto house = Make(HouseId::SheriffHouse, 13);
    // Near the top of a signed 32-bit number, 2,147,483,647, so there is little room for careless
    // arithmetic.
    auto upgrade = house->LevelUp(2'000'000'000, 3, 2);
    // Year 2 and not MinValue, which would count as no time away. A single century is about 3.16
    // billion seconds, so the span does not fit 32 bits and must be capped before it is narrowed.
    const auto longAgo = *Hearthly::Platform::LocalDateTime::FromParts(2, 1, 1, 0, 0, 0, 0, 0);
    house->UpdateTimer(longAgo);
    EXPECT_EQ(Baskets(*house), (std::vector<float>{300, 300, 300}));
    EXPECT_EQ(house->RemainUpgradeTime(), 0);
    loop.RunDue();
    EXPECT_TRUE(upgrade.IsCompleted());
    // Grade 3 with 2 stars: (3 - 1) * 6 + 2 + 1 = 15.
    EXPECT_EQ(house->CurrentLevel(), 15);
}

} // namespace
