/*
 * Checks when PlayerStats raises its Changed event and what it holds afterwards. Each test works
 * on a record built from known starting values, with a counter subscribed before any setter runs,
 * so each notification raised by the test's own calls is seen. Energy is compared by its rounded
 * value against a remembered one, while the whole-number setters compare the value itself. The
 * last test covers the reset, which bypasses most of those setters.
 */
#include "PlayerStats/PlayerStats.h"

#include "Platform/CapturingLog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Hearthly::Merge;
using Hearthly::Platform::CapturingLog;

namespace
{

Config::PlayerStatsConfig Initial()
{
    Config::PlayerStatsConfig config;
    config._initialCoins = 100;
    config._initialEnergy = 50.0f;
    config._initialGems = 20;
    config._initialXp = 3;
    return config;
}

struct CountingStats
{
    // The log comes before the stats because members are initialised in declaration order and the
    // stats take its address.
    CapturingLog log;
    PlayerStats stats{Initial(), &log};
    int changed = 0;
    // The callback captures this, so the struct must stay where it was built. Declared last, the
    // connection is destroyed before the counter and the stats it refers to.
    Hearthly::Platform::ScopedConnection connection = stats.Changed.Subscribe([this] { ++changed; });
};

} // namespace

TEST(PlayerStatsTest, FreshRecordHoldsTheInitialValuesAtLevelZero)
{
    CountingStats s;
    EXPECT_EQ(s.stats.Coins(), 100);
    EXPECT_FLOAT_EQ(s.stats.Energy(), 50.0f);
    EXPECT_EQ(s.stats.Gems(), 20);
    EXPECT_EQ(s.stats.XP(), 3);
    EXPECT_EQ(s.stats.PlayerLevel(), 0);
    EXPECT_EQ(s.stats.TmpXp, 0);
    EXPECT_EQ(s.stats.NextLevelThreshold(), 0);
    // The initial 50 does not count as an assignment, so the remembered rounded energy still holds
    // its unset value of -1.
    EXPECT_EQ(s.stats.TempEnergy(), -1);
}

TEST(PlayerStatsTest, RoundsEnergyHalfToEven)
{
    // The halves are exact in a float, so they are true ties: 2.5 goes to 2, where rounding away
    // from zero would give 3.
    const std::vector<std::pair<float, int>> cases = {
        {0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {3.5f, 4}, {-0.5f, 0}, {-1.5f, -2},
        {3.49f, 3}, {3.51f, 4}, {100.003f, 100}, {0.0f, 0}, {99.5f, 100},
    };
    for (const auto& [value, expected] : cases)
    {
        EXPECT_EQ(PlayerStats::RoundEnergy(value), expected) << value;
    }
}

TEST(PlayerStatsTest, EnergyIsReportedOnlyWhenItsRoundedValueChangesAfterTheFirstAssignment)
{
    struct Case
    {
        std::vector<float> assignments;
        int expectedEvents;
    };
    const std::vector<Case> cases = {
        {{3.4f}, 0},                  // the first assignment only remembers the rounded value
        {{3.4f, 3.6f}, 1},            // 3 -> 4
        {{3.6f, 4.4f}, 0},            // 4 -> 4
        {{3.4f, 3.5f}, 1},            // 3 -> 4 (half to even)
        {{2.4f, 2.5f}, 0},            // 2 -> 2 (half to even)
        {{3.4f, 3.6f, 3.6f}, 1},      // an equal value does nothing
        {{1.0f, 2.0f, 1.0f, 2.0f}, 3},
        {{50.0f}, 0},                 // equal to the initial energy: not even an assignment
        {{50.0f, 51.0f}, 0},          // so this one is the first
    };
    for (const auto& c : cases)
    {
        CountingStats s;
        for (float value : c.assignments)
        {
            // For 1, 2, 1, 2 the first call only remembers 1, and the other three each differ from
            // the remembered value, giving 3 events.
            s.stats.SetEnergy(value);
        }
        EXPECT_EQ(s.changed, c.expectedEvents) << "after " << c.assignments.size() << " assignments ending at "
                                               << c.assignments.back();
        // The exact value is stored even when no event is raised: 3.6 then 4.4 leaves 4.4.
        EXPECT_FLOAT_EQ(s.stats.Energy(), c.assignments.back());
    }
}

TEST(PlayerStatsTest, WholeNumberSettersRaiseOnlyOnADifferentValue)
{
    struct Property
    {
        const char* name;
        std::function<void(PlayerStats&, int32_t)> set;
        std::function<int32_t(const PlayerStats&)> get;
    };
    const std::vector<Property> properties = {
        {"Coins", &PlayerStats::SetCoins, &PlayerStats::Coins},
        {"Gems", &PlayerStats::SetGems, &PlayerStats::Gems},
        {"XP", &PlayerStats::SetXP, &PlayerStats::XP},
        {"PlayerLevel", &PlayerStats::SetPlayerLevel, &PlayerStats::PlayerLevel},
        {"NextLevelThreshold", &PlayerStats::SetNextLevelThreshold, &PlayerStats::NextLevelThreshold},
    };
    for (const auto& p : properties)
    {
        CountingStats s;
        // Writing back what was just read fits each property, whatever it starts from: 100 for
        // coins, 0 for the level.
        p.set(s.stats, p.get(s.stats));
        EXPECT_EQ(s.changed, 0) << p.name;
        p.set(s.stats, 777);
        EXPECT_EQ(s.changed, 1) << p.name;
        EXPECT_EQ(p.get(s.stats), 777) << p.name;
        p.set(s.stats, 777);
        EXPECT_EQ(s.changed, 1) << p.name;
    }
}

TEST(PlayerStatsTest, CoinsSetterLogsTheNewValueOnlyWhenItChanges)
{
    CountingStats s;
    s.stats.SetCoins(100);
    s.stats.SetCoins(42);
    // The whole log is compared, so a line for the repeated 100 would fail the test.
    EXPECT_EQ(s.log.Lines(), std::vector<std::string>{"Set coins to 42"});
}

TEST(PlayerStatsTest, TmpXpAndSaveTimeAreWrittenSilently)
{
    CountingStats s;
    s.stats.TmpXp = 12;
    s.stats.SaveTime = Hearthly::Platform::LocalDateTime::FromUnixMilliseconds(1'000'000);
    EXPECT_EQ(s.changed, 0);
}

TEST(PlayerStatsTest, ClearGoesBackToAFreshGameAndReportsOnlyAThresholdReset)
{
    // A threshold of 0 leaves nothing to reset, so the clear is silent; 15 must give exactly one
    // event.
    for (int32_t threshold : {0, 15})
    {
        CountingStats s;
        s.stats.SetCoins(1);
        s.stats.SetGems(2);
        s.stats.SetXP(300);
        s.stats.SetPlayerLevel(7);
        s.stats.SetEnergy(3.0f);
        // The second assignment is needed: 3 is merely remembered as the first one, and 9 is then
        // reported.
        s.stats.SetEnergy(9.0f);
        s.stats.SetNextLevelThreshold(threshold);
        s.stats.TmpXp = 8;
        // The setup itself raised events and logged a coins line, so both are emptied to measure
        // the clear alone.
        s.changed = 0;
        s.log.Clear();

        s.stats.Clear();

        EXPECT_EQ(s.changed, threshold != 0 ? 1 : 0) << threshold;
        EXPECT_TRUE(s.log.Empty()) << "fields are written straight, not through the coins setter";
        EXPECT_EQ(s.stats.Coins(), 100);
        EXPECT_EQ(s.stats.Gems(), 20);
        EXPECT_EQ(s.stats.XP(), 3);
        EXPECT_FLOAT_EQ(s.stats.Energy(), 50.0f);
        EXPECT_EQ(s.stats.PlayerLevel(), 0);
        EXPECT_EQ(s.stats.TmpXp, 0);
        EXPECT_EQ(s.stats.NextLevelThreshold(), 0);
        EXPECT_EQ(s.stats.TempEnergy(), 9) << "the last reported energy survives a clear";
    }
}
