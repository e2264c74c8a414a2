/*
 * Checks a clock that tests move by hand, and the real one beside it. The manual clock keeps a
 * millisecond counter and a local date; advancing moves both, while setting the date leaves the
 * counter alone.
 */
#include "Platform/ManualClock.h"
#include "Platform/SystemClock.h"

#include <gtest/gtest.h>

namespace Hearthly::Platform
{
namespace
{

TEST(ManualClockTest, MovesOnlyForwardWhenTold)
{
    ManualClock clock(100);
    EXPECT_EQ(clock.NowMs(), 100);
    clock.Advance(50);
    EXPECT_EQ(clock.NowMs(), 150);
    clock.SetNow(400);
    EXPECT_EQ(clock.NowMs(), 400);

    // A target in the past and a negative step are both ignored, so the counter stays at 400.
    clock.SetNow(300);
    clock.Advance(-10);
    EXPECT_EQ(clock.NowMs(), 400);
}

TEST(ManualClockTest, LocalDateFollowsTheMilliseconds)
{
    const auto start = *LocalDateTime::FromParts(2024, 12, 31, 23, 59, 59, 0, 120);
    ManualClock clock(5000, start);
    EXPECT_EQ(clock.LocalNow(), start);

    clock.Advance(1500);
    EXPECT_EQ(clock.LocalNow().ToIsoString(), "2025-01-01T00:00:00.5+02:00");
    EXPECT_EQ(clock.LocalNow() - start, 1);

    // A changed device date moves the date only.
    clock.SetLocalNow(start.AddSeconds(-3600));
    clock.Advance(1000);
    // 5000 + 1500 + 1000 gives 7500, untouched by the date change; the date is 3600 seconds back
    // plus one forward.
    EXPECT_EQ(clock.NowMs(), 7500);
    EXPECT_EQ(clock.LocalNow() - start, -3599);
}

TEST(ManualClockTest, DefaultStartDateIsFixed)
{
    EXPECT_EQ(ManualClock().LocalNow().ToIsoString(), "2025-01-01T12:00:00+00:00");
}

TEST(SystemClockTest, NeverGoesBack)
{
    SystemClock clock;
    int64_t previous = clock.NowMs();
    for (int i = 0; i < 1000; ++i)
    {
        const int64_t now = clock.NowMs();
        ASSERT_GE(now, previous);
        previous = now;
    }
    EXPECT_TRUE(clock.LocalNow().HasOffset());
}

} // namespace
} // namespace Hearthly::Platform
