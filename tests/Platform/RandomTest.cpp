/*
 * Checks the seeded generator and the scripted one that tests use in its place. Both offer an
 * integer draw with an exclusive upper end and a float draw from 0 to 1 inclusive. The scripted
 * generator hands out queued numbers, records the calls, and reports misuse while still returning
 * a usable number.
 */
#include "Platform/ScriptedRandom.h"
#include "Platform/StdRandom.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

namespace Hearthly::Platform
{
namespace
{

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;

TEST(StdRandomTest, SameSeedGivesSameSequence)
{
    StdRandom a(42);
    StdRandom b(42);
    for (int i = 0; i < 100; ++i)
    {
        // Integer and float draws alternate, so the sequences must stay in step when the two kinds
        // are mixed.
        EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));
        EXPECT_EQ(a.Value01(), b.Value01());
    }
}

TEST(StdRandomTest, RangeStaysInsideAndReachesBothEnds)
{
    StdRandom random(7);
    std::set<int32_t> seen;
    // With 2000 draws over five values, missing one is practically impossible, and the fixed seed
    // makes the run repeatable.
    for (int i = 0; i < 2000; ++i)
    {
        const int32_t value = random.Range(-2, 3);
        ASSERT_GE(value, -2);
        ASSERT_LT(value, 3);
        seen.insert(value);
    }
    EXPECT_EQ(seen, (std::set<int32_t>{-2, -1, 0, 1, 2}));
}

TEST(StdRandomTest, EmptyOrReversedRangeGivesTheMinimum)
{
    StdRandom random(1);
    EXPECT_EQ(random.Range(5, 5), 5);
    // A reversed range returns its first argument, like an empty one. Range(9, 10) holds the
    // single value 9.
    EXPECT_EQ(random.Range(5, 2), 5);
    EXPECT_EQ(random.Range(9, 10), 9);
}

TEST(StdRandomTest, RangeCoversTheWholeIntegerSpan)
{
    StdRandom random(3);
    // The distance from Min to Max is 4,294,967,295, which does not fit in int32_t, so computing
    // the width in that type would overflow.
    constexpr int32_t Min = std::numeric_limits<int32_t>::min();
    constexpr int32_t Max = std::numeric_limits<int32_t>::max();
    bool negative = false;
    bool positive = false;
    for (int i = 0; i < 100; ++i)
    {
        const int32_t value = random.Range(Min, Max);
        ASSERT_LT(value, Max);
        negative |= value < 0;
        positive |= value > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(StdRandomTest, Value01StaysInTheClosedUnitRange)
{
    StdRandom random(11);
    // The extremes start at the opposite ends so that the draws can pull them outwards.
    float low = 1;
    float high = 0;
    for (int i = 0; i < 20000; ++i)
    {
        const float value = random.Value01();
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
        low = std::min(low, value);
        high = std::max(high, value);
    }
    EXPECT_LT(low, 0.01f);
    EXPECT_GT(high, 0.99f);
}

TEST(ScriptedRandomTest, HandsOutQueuedNumbersInOrderAndRecordsCalls)
{
    ScriptedRandom random({2, 0}, {0.25f});
    // Numbers queued later go behind those given to the constructor, so the integers come out as
    // 2, 0, 4.
    random.QueueInt(4);
    random.QueueValues({1.0f, 0.0f});

    EXPECT_EQ(random.Range(0, 5), 2);
    EXPECT_EQ(random.Range(0, 1), 0);
    EXPECT_EQ(random.Range(3, 6), 4);
    EXPECT_EQ(random.Value01(), 0.25f);
    EXPECT_EQ(random.Value01(), 1.0f);
    EXPECT_EQ(random.Value01(), 0.0f);

    EXPECT_THAT(random.RangeCalls(), ElementsAre(Pair(0, 5), Pair(0, 1), Pair(3, 6)));
    EXPECT_EQ(random.Value01Calls(), 3);
    EXPECT_TRUE(random.Exhausted());
    EXPECT_THAT(random.Failures(), IsEmpty());
}

TEST(ScriptedRandomTest, MisuseFallsBackAndIsReported)
{
    struct Case
    {
        const char* name;
        // Integer draws are returned as float so both kinds share one table; such small integers
        // convert exactly.
        std::function<float(ScriptedRandom&)> draw;
        float expected;
    };
    const Case cases[] = {
        {"empty range queue gives the minimum", [](ScriptedRandom& r) { return float(r.Range(3, 9)); }, 3},
        {"empty value queue gives zero", [](ScriptedRandom& r) { return r.Value01(); }, 0},
        {"too large is clamped to the last", [](ScriptedRandom& r) { r.QueueInt(10); return float(r.Range(0, 4)); }, 3},
        {"too small is clamped to the minimum", [](ScriptedRandom& r) { r.QueueInt(-1); return float(r.Range(0, 4)); }, 0},
        {"value above one is clamped", [](ScriptedRandom& r) { r.QueueValue(1.5f); return r.Value01(); }, 1},
        {"negative value is clamped", [](ScriptedRandom& r) { r.QueueValue(-0.5f); return r.Value01(); }, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh generator for each case keeps failures from adding up, so exactly one must be
        // recorded, and the handler must receive that same message.
        ScriptedRandom random;
        std::vector<std::string> handled;
        random.SetFailureHandler([&](const std::string& message) { handled.push_back(message); });
        EXPECT_EQ(c.draw(random), c.expected);
        ASSERT_EQ(random.Failures().size(), 1u);
        EXPECT_EQ(handled, random.Failures());
    }
}

} // namespace
} // namespace Hearthly::Platform
