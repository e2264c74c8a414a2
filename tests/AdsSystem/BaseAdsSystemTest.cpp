/*
 * Tests the limits on watched advertisements, the restoring of saved view counts and their JSON
 * form. The fixture joins the ads system to a simulated service and a hand-driven clock and
 * scheduler, so hours pass without waiting. A test starts a show, advances the loop, closes the
 * advertisement and runs the loop again, then checks the result and the counters.
 */
#include "AdsSystem/AdsModelJson.h"
#include "AdsSystem/AndroidAdsSystem.h"
#include "AdsSystem/SimulatedAdsService.h"
#include "Platform/AsyncScope.h"
#include "Platform/CapturingLog.h"
#include "Platform/ManualClock.h"
#include "Platform/Scheduler.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>

namespace Hearthly::Merge::Ads
{
namespace
{

constexpr int AdSeconds = 5;

class BaseAdsSystemTest : public ::testing::Test
{
  protected:
    // Members are built in declaration order, so the clock, loop and log exist before the service
    // and system that take them.
    explicit BaseAdsSystemTest(SimulatedAdsSettings settings = {AdSeconds, false})
        : Service(Loop, Log, settings), System(Service, Loop, Clock, Log, "1234567")
    {
        System.Start();
    }

    // Starts a show; its result lands in the returned slot.
    std::shared_ptr<std::optional<bool>> Show(bool energy = true)
    {
        // Shared by the coroutine and the test, so neither has to outlive the other. It stays
        // empty until the show ends, which separates a pending show from one that returned false.
        auto result = std::make_shared<std::optional<bool>>();
        // The lambda captures nothing and takes its inputs as parameters, which are kept in the
        // coroutine's frame. Captures would live in the temporary closure, which is gone by the
        // time a suspended coroutine resumes.
        Scope.Spawn([](BaseAdsSystem& system, bool energy, std::shared_ptr<std::optional<bool>> result) -> Platform::Task<void> {
            // (Two co_awaits in one conditional expression trip g++ 12.)
            bool watched = false;
            if (energy)
            {
                watched = co_await system.ShowAdsForEnergyMarket();
            }
            else
            {
                watched = co_await system.ShowAdsForCoinsMarket();
            }
            *result = watched;
        }(System, energy, result));
        Loop.RunDue();
        return result;
    }

    // Watches one advertisement to its end.
    bool Watch(bool energy = true)
    {
        // Closing comes after the full five seconds, since an earlier close counts as a skip. The
        // last RunDue lets the result reach the slot; a show still pending would read as false.
        auto result = Show(energy);
        Loop.AdvanceBy(AdSeconds * 1000);
        Service.Close();
        Loop.RunDue();
        return result->value_or(false);
    }

    Platform::ManualClock Clock;
    Platform::Scheduler Loop{Clock};
    Platform::CapturingLog Log;
    SimulatedAdsService Service;
    AndroidAdsSystem System;
    Platform::AsyncScope Scope;
};

// The energy and coins markets have separate allowances, so five energy views leave coins
// available.
TEST_F(BaseAdsSystemTest, FiveWatchedViewsUseUpTheMarketAndTheSixthIsRefusedAtOnce)
{
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_TRUE(Watch()) << i;
    }
    EXPECT_FALSE(System.IsEnergyAdCanBeShown());
    EXPECT_EQ(System.RemainCountForEnergyMarket(), 0);
    EXPECT_TRUE(System.IsCoinsAdCanBeShown());
    EXPECT_FALSE(System.IsShowing());
    auto sixth = Show();
    // The slot is already filled although no time has passed, so the refusal came without an
    // advertisement starting.
    ASSERT_TRUE(sixth->has_value());
    EXPECT_FALSE(**sixth);
    EXPECT_FALSE(Service.IsShowing());
    EXPECT_FALSE(System.IsShowing());
}

TEST_F(BaseAdsSystemTest, TheViewsComeBackTwentyFourHoursAfterTheFirst)
{
    EXPECT_TRUE(Watch());
    Loop.AdvanceBy(3600 * 1000);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_TRUE(Watch());
    }
    EXPECT_FALSE(System.IsEnergyAdCanBeShown());
    const int32_t remain = System.RemainTimeForEnergy();
    // The period runs from the end of the first view: 86400 - 3600 - 4 x 5 = 82780 seconds left.
    // Counting from that view's start would give 82775, outside the tolerance of 2.
    EXPECT_NEAR(remain, 86400 - 3600 - 4 * AdSeconds, 2);
    // Stops one second short of the reset, where the market must still be closed; the next two
    // seconds cross the boundary.
    Loop.AdvanceBy(static_cast<int64_t>(remain - 1) * 1000);
    EXPECT_FALSE(System.IsEnergyAdCanBeShown());
    Loop.AdvanceBy(2000);
    EXPECT_TRUE(System.IsEnergyAdCanBeShown());
    EXPECT_EQ(System.RemainCountForEnergyMarket(), 5);
}

TEST_F(BaseAdsSystemTest, ASkipEndsTheShowWithFalseAndCountsNothing)
{
    auto result = Show();
    EXPECT_TRUE(System.IsShowing());
    // Two of the five seconds have played, so the close that follows is a skip.
    Loop.AdvanceBy(2000);
    Service.Close();
    Loop.RunDue();
    ASSERT_TRUE(result->has_value());
    EXPECT_FALSE(**result);
    EXPECT_FALSE(System.IsShowing());
    EXPECT_EQ(System.Model().EnergyAdViewsCounter, 0);
    // And the market can show the next one.
    EXPECT_TRUE(Watch());
}

TEST_F(BaseAdsSystemTest, OnlyOneAdvertisementPlaysAtATime)
{
    auto first = Show(true);
    // Asks for the other market while the first show is running. The refusal must neither end the
    // first show nor use up a coins view.
    auto second = Show(false);
    ASSERT_TRUE(second->has_value());
    EXPECT_FALSE(**second);
    Loop.AdvanceBy(AdSeconds * 1000);
    Service.Close();
    Loop.RunDue();
    EXPECT_TRUE(first->value_or(false));
    EXPECT_EQ(System.Model().EnergyAdViewsCounter, 1);
    EXPECT_EQ(System.Model().CoinsAdViewsCounter, 0);
}

TEST_F(BaseAdsSystemTest, AFinishThatArrivesOnAnotherThreadIsAppliedOnTheRunLoop)
{
    auto result = Show();
    std::thread other([this] { System.AdFinished(AndroidAdsSystem::PlacementName, ShowResult::Finished); });
    // After the join the call from the other thread has fully returned, so a slot that is still
    // empty shows that the finish waits for the run loop.
    other.join();
    EXPECT_FALSE(result->has_value());
    EXPECT_EQ(System.Model().EnergyAdViewsCounter, 0);
    Loop.RunDue();
    EXPECT_TRUE(result->value_or(false));
    EXPECT_EQ(System.Model().EnergyAdViewsCounter, 1);
}

TEST_F(BaseAdsSystemTest, AFinishWithNothingShowingCountsNothing)
{
    System.AdFinished(AndroidAdsSystem::PlacementName, ShowResult::Finished);
    Loop.RunDue();
    EXPECT_EQ(System.Model().EnergyAdViewsCounter, 0);
    EXPECT_EQ(System.Model().CoinsAdViewsCounter, 0);
}

// One saved state and what it should become. A negative FirstViewSecondsAgo puts the first view in
// the future, as after a clock set back.
struct RestoreCase
{
    const char* Name;
    int64_t FirstViewSecondsAgo;
    int32_t Counter;
    int32_t ExpectedCounter;
    int32_t ExpectedRemain;
};

TEST_F(BaseAdsSystemTest, RestoredPeriodsCountFromTheirFirstViewClampedToADay)
{
    // 23 hours leave 86400 - 82800 = 3600 seconds. At 25 hours the day is over, so the counter
    // drops to 0. A first view two hours ahead would leave 93600, which is clamped to 86400.
    const RestoreCase cases[] = {
        {"23 hours ago", 23 * 3600, 5, 5, 3600},
        {"25 hours ago resets at once", 25 * 3600, 5, 0, 0},
        {"a clock set back gives no extra views", -2 * 3600, 5, 5, 86400},
        {"never watched", 0, 0, 0, 0},
    };
    for (const RestoreCase& c : cases)
    {
        AdsModel model;
        model.EnergyAdViewsCounter = c.Counter;
        // Without views the first view time keeps its default, as in a model that was never used.
        if (c.Counter > 0)
        {
            model.FirstEnergyViewTime = Clock.LocalNow().AddSeconds(static_cast<double>(-c.FirstViewSecondsAgo));
        }
        System.SetModel(model);
        Loop.RunDue();
        EXPECT_EQ(System.Model().EnergyAdViewsCounter, c.ExpectedCounter) << c.Name;
        EXPECT_EQ(System.RemainTimeForEnergy(), c.ExpectedRemain) << c.Name;
    }
}

class NoFillAdsTest : public BaseAdsSystemTest
{
  protected:
    // The second setting makes the simulated service have no advertisement to offer.
    NoFillAdsTest() : BaseAdsSystemTest({AdSeconds, true}) {}
};

TEST_F(NoFillAdsTest, NoFillFailsTheShowAtOnce)
{
    auto result = Show();
    Loop.RunDue();
    ASSERT_TRUE(result->has_value());
    EXPECT_FALSE(**result);
    EXPECT_FALSE(System.IsShowing());
    EXPECT_FALSE(Service.IsShowing());
    EXPECT_EQ(System.Model().EnergyAdViewsCounter, 0);
}

TEST(AdsModelJsonTest, RoundTripAndMalformedRecords)
{
    AdsModel model;
    model.EnergyAdViewsCounter = 3;
    model.CoinsAdViewsCounter = 5;
    // The coins time is left unset on purpose: it must be written as 0001-01-01T00:00:00 and read
    // back as MinValue.
    model.FirstEnergyViewTime = Platform::ManualClock::DefaultStartDate();
    const std::string text = AdsModelJson::Write(model);
    EXPECT_EQ(text, R"({"EnergyAdViewsCounter":3,"CoinsAdViewsCounter":5,"FirstEnergyViewTime":")" +
                        model.FirstEnergyViewTime.ToIsoString() + R"(","FirstCoinViewTime":"0001-01-01T00:00:00"})");
    std::string error;
    const auto read = AdsModelJson::Read(text, error);
    ASSERT_TRUE(read.has_value()) << error;
    EXPECT_EQ(read->EnergyAdViewsCounter, 3);
    EXPECT_EQ(read->CoinsAdViewsCounter, 5);
    EXPECT_EQ(read->FirstEnergyViewTime, model.FirstEnergyViewTime);
    EXPECT_EQ(read->FirstCoinViewTime, Platform::LocalDateTime::MinValue());

    // The records include counters outside the range (6 and -1; the 5 above is accepted), a number
    // given as a string, and dates that are not date strings. Each must reject the whole record
    // instead of falling back to defaults.
    for (const char* bad : {"", "[]", R"({"EnergyAdViewsCounter": 6})", R"({"CoinsAdViewsCounter": -1})",
                            R"({"EnergyAdViewsCounter": "2"})", R"({"FirstCoinViewTime": "yesterday"})",
                            R"({"FirstCoinViewTime": 5})"})
    {
        EXPECT_FALSE(AdsModelJson::Read(bad, error).has_value()) << bad;
    }
}

} // namespace
} // namespace Hearthly::Merge::Ads
