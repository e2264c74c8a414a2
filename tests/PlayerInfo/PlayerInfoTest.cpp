/*
 * Exercises PlayerInfo, which works on a PlayerStats record owned by someone else: it relays the
 * record's changes, adds and takes currency, regenerates energy on a timer and runs the level-up
 * handshake. The fixture counts the three events and captures the log, while the manual clock
 * makes timers and polls fire only when a test advances the loop. A level-up goes from AddXP,
 * which raises LevelChanging, through a polling wait to AcceptLevelup; the wait logs its outcome
 * when it ends.
 */
#include "PlayerInfo/PlayerInfo.h"

#include "PlayerStats/PlayerStats.h"
#include "SaveSystem/PlayerStatsJsonReader.h"
#include "SaveSystem/PlayerStatsJsonWriter.h"
#include "Platform/CapturingLog.h"
#include "Platform/ManualClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace Hearthly::Merge;
using namespace Hearthly::Platform;

namespace
{

Config::PlayerStatsConfig Initial(float energy = 10.0f)
{
    Config::PlayerStatsConfig config;
    config._initialCoins = 50;
    config._initialEnergy = energy;
    config._initialGems = 5;
    config._initialXp = 0;
    return config;
}

class PlayerInfoTest : public ::testing::Test
{
protected:
    // Builds a fresh record and service; tests call it again to start over. The old service goes
    // first because it holds a raw pointer to the record replaced on the next line. The event
    // counters are not reset here.
    void Make(float energy = 10.0f)
    {
        info.reset();
        stats = std::make_unique<PlayerStats>(Initial(energy), &log);
        info = std::make_unique<PlayerInfo>(stats.get(), loop, log);
        subscriptions += info->Changed().Subscribe([this] { ++changed; });
        subscriptions += info->LevelChanging().Subscribe([this] { ++levelChanging; });
        subscriptions += info->LevelupAccepted().Subscribe([this] { ++accepted; });
    }

    void SetUp() override { Make(); }

    std::vector<std::string> AcceptedLines() const
    {
        std::vector<std::string> lines;
        for (const auto& line : log.Lines())
        {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test.
            if (line.rfind("Accepted ", 0) == 0)
            {
                lines.push_back(line);
            }
        }
        return lines;
    }

    // Members are destroyed in reverse order: the subscriptions end first, then the service, and
    // only then the record, log and loop it uses. Keep this order when adding members.
    ManualClock clock;
    Scheduler loop{clock};
    CapturingLog log;
    std::unique_ptr<PlayerStats> stats;
    std::unique_ptr<PlayerInfo> info;
    Subscriptions subscriptions;
    int changed = 0;
    int levelChanging = 0;
    int accepted = 0;
};

} // namespace

TEST(PlayerInfoThresholdsTest, FollowTheSumOfTheTwoBefore)
{
    // Levels 0 and 1 are the seeds 5 and 10; after that 5 + 10 = 15, 10 + 15 = 25 and so on.
    const std::vector<int32_t> expected = {5, 10, 15, 25, 40, 65, 105, 170, 275, 445, 720, 1165};
    for (size_t level = 0; level < expected.size(); ++level)
    {
        EXPECT_EQ(PlayerInfo::LevelThreshold(static_cast<int32_t>(level)), expected[level]) << level;
    }
    EXPECT_EQ(PlayerInfo::LevelThreshold(1000), INT32_MAX) << "very high levels saturate instead of overflowing";
}

TEST(PlayerInfoThresholdsTest, DueLevelCountsTheThresholdsThatFit)
{
    // The result is the number of thresholds not above the given experience: 14 covers 5 and 10,
    // so 2, while 15 reaches the third. At INT32_MAX the thresholds of levels 0 to 40 fit, the
    // last being 1339571480. Level 41 would need 2167472185, so its threshold is saturated and
    // must not be counted, which gives 41.
    const std::vector<std::pair<int32_t, int32_t>> cases = {
        {-3, 0}, {0, 0}, {4, 0}, {5, 1}, {9, 1}, {10, 2}, {14, 2}, {15, 3}, {24, 3}, {25, 4}, {1165, 12},
        {INT32_MAX, 41},
    };
    for (const auto& [tmpXp, due] : cases)
    {
        EXPECT_EQ(PlayerInfo::DueLevel(tmpXp), due) << tmpXp;
    }
}

TEST_F(PlayerInfoTest, ConstructionSetsTheThresholdOfTheCurrentLevel)
{
    stats->SetPlayerLevel(4);
    // The level is set before construction because the constructor derives the next threshold from
    // it. The previous threshold stays 0 until a level-up is accepted, even at level 4.
    PlayerInfo other(stats.get(), loop, log);
    EXPECT_EQ(other.NextLevelThreshold(), 40);
    EXPECT_EQ(other.PrevLevelThreshold(), 0);
}

TEST_F(PlayerInfoTest, WithoutARecordTheServiceStaysInert)
{
    // Removes the fixture's own service and its timer first, so the pending count below can show
    // whether the inert one schedules anything.
    info.reset();
    subscriptions.Clear();
    const size_t pendingBefore = loop.PendingCount();
    PlayerInfo inert(nullptr, loop, log);
    int events = 0;
    Subscriptions subs;
    subs += inert.Changed().Subscribe([&] { ++events; });
    subs += inert.LevelChanging().Subscribe([&] { ++events; });

    EXPECT_EQ(loop.PendingCount(), pendingBefore) << "no regeneration loop";
    inert.AddCoins(5);
    inert.AddGems(5);
    inert.AddEnergy(5);
    inert.AddXP(50);
    inert.AcceptLevelup();
    // Even taking nothing is refused without a record, although an amount of 0 would always be
    // covered.
    EXPECT_FALSE(inert.TakeCoins(0));
    EXPECT_FALSE(inert.TakeGems(0));
    loop.AdvanceBy(5000);
    EXPECT_EQ(events, 0);
    EXPECT_EQ(inert.Coins(), 0);
    EXPECT_EQ(inert.PlayerLevel(), 0);
}

TEST_F(PlayerInfoTest, RelaysRecordChangesAndNotifiesAgainAfterItsOwnOperations)
{
    stats->SetGems(9);
    EXPECT_EQ(changed, 1) << "relayed";
    changed = 0;
    // The record's setter raises one event, which is relayed, and AddCoins then raises its own.
    // Listeners must therefore expect two notifications for one change.
    info->AddCoins(10);
    EXPECT_EQ(info->Coins(), 60);
    EXPECT_EQ(changed, 2) << "relayed setter plus the direct notification";
    changed = 0;
    info->AddCoins(0);
    EXPECT_EQ(changed, 1) << "an unchanged setter is silent, the direct notification is not";
}

TEST_F(PlayerInfoTest, TakingCurrencySucceedsOnlyWithEnough)
{
    struct Case
    {
        bool gems;
        int32_t have;
        int32_t take;
        bool ok;
        int32_t left;
    };
    // Having exactly the price is enough and leaves 0; one short is refused and leaves the amount
    // untouched.
    const std::vector<Case> cases = {
        {true, 5, 5, true, 0}, {true, 4, 5, false, 4}, {true, 9, 3, true, 6},
        {false, 5, 5, true, 0}, {false, 4, 5, false, 4}, {false, 100, 40, true, 60},
    };
    for (const auto& c : cases)
    {
        if (c.gems)
        {
            stats->SetGems(c.have);
        }
        else
        {
            stats->SetCoins(c.have);
        }
        // Setting up the balance may itself be relayed, so the count restarts just before the call
        // under test.
        changed = 0;
        const bool ok = c.gems ? info->TakeGems(c.take) : info->TakeCoins(c.take);
        EXPECT_EQ(ok, c.ok) << c.have << " take " << c.take;
        EXPECT_EQ(c.gems ? info->Gems() : info->Coins(), c.left);
        EXPECT_EQ(changed, c.ok ? 2 : 0) << "a refusal raises nothing";
    }
}

TEST_F(PlayerInfoTest, CountersStopAtTheLimitTheSavedRecordAcceptsAndReadBack)
{
    struct Case
    {
        const char* what;
        int32_t start;
        std::vector<int32_t> adds;
        int32_t expected;
    };
    // The sums must not wrap: two billion plus one billion is beyond INT32_MAX (2147483647), so
    // the counter stops there. At the other end 3 - 10 stops at 0.
    const std::vector<Case> cases = {
        {"three cheat steps of a billion", 0, {1000000000, 1000000000, 1000000000}, INT32_MAX},
        {"one past the top", INT32_MAX, {1}, INT32_MAX},
        {"a large gift on a large purse", INT32_MAX - 5, {INT32_MAX}, INT32_MAX},
        {"below zero", 3, {-10}, 0},
        {"an ordinary sum", 40, {2, 3}, 45},
    };
    for (const auto& c : cases)
    {
        for (const char* counter : {"coins", "gems", "xp"})
        {
            Make();
            const std::string name = counter;
            if (name == "coins")
                stats->SetCoins(c.start);
            else if (name == "gems")
                stats->SetGems(c.start);
            else
            {
                stats->SetXP(c.start);
                // AddXP raises both the total and the progress towards the next level, so both
                // start equal and are expected to reach the same limit.
                stats->TmpXp = c.start;
            }
            for (const int32_t add : c.adds)
            {
                if (name == "coins")
                    info->AddCoins(add);
                else if (name == "gems")
                    info->AddGems(add);
                else
                    info->AddXP(add);
            }
            const int32_t value = name == "coins" ? info->Coins() : name == "gems" ? info->Gems() : info->XP();
            EXPECT_EQ(value, c.expected) << c.what << ", " << counter;
            if (name == "xp")
            {
                EXPECT_EQ(info->TmpXp(), c.expected) << c.what;
            }
            std::string error;
            // Writes the record and reads it back, because a counter at its limit must still be
            // accepted by the reader. A refusal gives an empty result with the reason in error.
            const auto read = Save::PlayerStatsJsonReader::Read(
                Save::PlayerStatsJsonWriter::Write(*stats, LocalDateTime::FromUnixMilliseconds(0)), "PlayerInfo", error);
            EXPECT_TRUE(read.has_value()) << c.what << ", " << counter << ": " << error;
        }
    }
}

TEST_F(PlayerInfoTest, InitCopiesTheOtherPlayersCounters)
{
    // The values below differ from those of Initial, so a counter that was not copied would show.
    PlayerStats otherStats(Initial(), nullptr);
    otherStats.SetXP(33);
    otherStats.SetCoins(44);
    otherStats.SetGems(55);
    otherStats.SetPlayerLevel(3);
    PlayerInfo other(&otherStats, loop, log);
    info->Init(other);
    EXPECT_EQ(info->XP(), 33);
    EXPECT_EQ(info->Coins(), 44);
    EXPECT_EQ(info->Gems(), 55);
    EXPECT_EQ(info->PlayerLevel(), 3);
}

TEST_F(PlayerInfoTest, EnergyRegeneratesOneUnitEveryTwoMinutesAndIsRelayedOnlyOnWholeSteps)
{
    // 50 seconds add about 0.42, and 10.42 still rounds to 10. The rounded value changes when
    // energy passes 10.5 after 60 seconds and 11.5 after 180, which gives the two events expected
    // at 300 seconds.
    loop.AdvanceBy(50'000);
    EXPECT_EQ(changed, 0) << "the first tick is the record's first assignment; no whole step yet";
    loop.AdvanceBy(250'000);
    EXPECT_NEAR(info->Energy(), 10.0f + 300.0f / 120.0f, 0.001f);
    EXPECT_EQ(changed, 2) << "rounded value went 10 -> 11 -> 12";
}

TEST_F(PlayerInfoTest, RegenerationStopsAtOneHundred)
{
    struct Case
    {
        float start;
        float after;
    };
    // The limit is checked before a step, and the result is not clamped. From 99.995 one step of
    // about 0.008 is still added and ends slightly above 100, after which the remaining ticks add
    // nothing. Energy already above the limit, such as 130, is kept rather than lowered.
    for (const auto& c : {Case{99.995f, 99.995f + PlayerInfo::EnergyPerSecond}, Case{130.0f, 130.0f},
                          Case{100.0f, 100.0f}})
    {
        Make(c.start);
        loop.AdvanceBy(10'000);
        EXPECT_FLOAT_EQ(info->Energy(), c.after) << c.start;
    }
}

TEST_F(PlayerInfoTest, DisposeAndDestructionEndRegeneration)
{
    // A disposed service can still be read, but it neither regenerates energy nor relays the
    // record.
    info->Dispose();
    loop.AdvanceBy(10'000);
    EXPECT_FLOAT_EQ(info->Energy(), 10.0f);
    stats->SetGems(1);
    EXPECT_EQ(changed, 0) << "no longer relaying";

    Make();
    // Destroying the service without Dispose must also remove its timer, which would otherwise
    // fire on a dead object. The record belongs to the fixture and stays readable.
    info.reset();
    EXPECT_EQ(loop.PendingCount(), 0u);
    loop.AdvanceBy(10'000);
    EXPECT_FLOAT_EQ(stats->Energy(), 10.0f);
}

TEST_F(PlayerInfoTest, AddingNoExperienceChangesNothing)
{
    // Unlike AddCoins(0), which still notifies once, adding no experience raises no event.
    info->AddXP(0);
    loop.AdvanceBy(1000);
    EXPECT_EQ(info->XP(), 0);
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(levelChanging, 0);
}

TEST_F(PlayerInfoTest, ALevelUpWaitsForAcceptanceAndCarriesTheSurplus)
{
    // Only the progress is preset, so one more point reaches the threshold of 5 while the total
    // becomes just 1. The two counters are separate, and the threshold is compared with the
    // progress.
    stats->TmpXp = 4;
    info->AddXP(1);
    EXPECT_EQ(info->XP(), 1);
    EXPECT_EQ(levelChanging, 1);
    loop.AdvanceBy(5000);
    EXPECT_EQ(info->PlayerLevel(), 0) << "nothing happens until the player accepts";
    EXPECT_TRUE(AcceptedLines().empty());

    // The level, the progress and both thresholds change inside this call: 5 - 5 leaves 0, and the
    // next threshold is 10. The wait notices the acceptance only at its next poll, which is why
    // its log line and last notification need the loop to advance.
    info->AcceptLevelup();
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(info->PlayerLevel(), 1);
    EXPECT_EQ(info->TmpXp(), 0);
    EXPECT_EQ(info->NextLevelThreshold(), 10);
    EXPECT_EQ(info->PrevLevelThreshold(), 5);

    changed = 0;
    loop.AdvanceBy(500);
    EXPECT_EQ(AcceptedLines(), std::vector<std::string>{"Accepted True"});
    EXPECT_EQ(changed, 1) << "the finished wait notifies once more";
    EXPECT_EQ(levelChanging, 1);
}

TEST_F(PlayerInfoTest, ASurplusThatReachesTheNextThresholdOffersTheNextLevelUp)
{
    // The surplus is 20 - 5 = 15, which already covers the 10 needed at level 1. The next offer
    // comes only once the finished wait has polled, and the level stays at 1 until that offer is
    // accepted too.
    info->AddXP(20);
    EXPECT_EQ(levelChanging, 1);
    info->AcceptLevelup();
    EXPECT_EQ(info->TmpXp(), 15);
    loop.AdvanceBy(500);
    EXPECT_EQ(levelChanging, 2) << "offered again within one poll";
    EXPECT_EQ(info->PlayerLevel(), 1);

    // Now 15 - 10 leaves 5, below the next threshold of 15, so no third offer follows.
    info->AcceptLevelup();
    loop.AdvanceBy(500);
    EXPECT_EQ(info->PlayerLevel(), 2);
    EXPECT_EQ(info->TmpXp(), 5);
    EXPECT_EQ(info->NextLevelThreshold(), 15);
    EXPECT_EQ(levelChanging, 2);
    EXPECT_EQ(AcceptedLines(), (std::vector<std::string>{"Accepted True", "Accepted True"}));
}

TEST_F(PlayerInfoTest, MoreExperienceWhilePendingReplacesTheWaitSoOnlyOneFinishesAccepted)
{
    info->AddXP(5);
    // Progress is now 6 and still over the threshold of 5, so a second offer is raised and its
    // wait takes over from the first.
    info->AddXP(1);
    EXPECT_EQ(levelChanging, 2);
    // Accepted before the superseded wait polls again: it must not count as accepted too.
    info->AcceptLevelup();
    loop.AdvanceBy(500);
    auto lines = AcceptedLines();
    // Sorted so that the check does not depend on which of the two waits polls first.
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::string>{"Accepted False", "Accepted True"}));
    EXPECT_EQ(levelChanging, 2);
    EXPECT_EQ(info->PlayerLevel(), 1);
    EXPECT_EQ(info->TmpXp(), 1);
}

TEST_F(PlayerInfoTest, ExperienceBelowTheThresholdOffersNothing)
{
    info->AddXP(4);
    loop.AdvanceBy(1000);
    EXPECT_EQ(levelChanging, 0);
    // Four points stay below the first threshold of 5, so no wait may be polling beside the timer.
    EXPECT_EQ(loop.PendingCount(), 1u) << "only the regeneration timer";
}

TEST_F(PlayerInfoTest, DisposeEndsAPendingWait)
{
    info->AddXP(5);
    // The wait is ended without acceptance, so it reports False, and neither it nor the
    // regeneration timer leaves anything in the loop.
    info->Dispose();
    loop.AdvanceBy(500);
    EXPECT_EQ(AcceptedLines(), std::vector<std::string>{"Accepted False"});
    EXPECT_EQ(loop.PendingCount(), 0u);
}
