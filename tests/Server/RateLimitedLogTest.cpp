/*
 * Feeds a burst of errors through the rate limiter on a hand-moved clock and checks which lines
 * reach the capturing log beneath it.
 */
#include "RateLimitedLog.h"
#include "ServerHarness.h"

#include <gmock/gmock.h>

namespace Hearthly::Server::Testing
{
namespace
{

using ::testing::ElementsAre;

TEST(RateLimitedLogTest, AnOutageWritesAFewLinesAndCountsTheRest)
{
    Platform::CapturingLog inner;
    FakeServerClock clock;
    RateLimitedLog log(inner, clock, 2, 10000);
    for (int i = 0; i < 50; ++i)
        log.Error("storage error: " + std::to_string(i));
    log.Info("information always passes");
    EXPECT_THAT(inner.Errors(), ElementsAre("storage error: 0", "storage error: 1"));
    clock.Advance(9999);
    log.Error("still the same window");
    // 9999 + 1 reaches the 10000 ms window exactly, so the next error is written; its count is 48
    // from the burst plus the one at 9999.
    clock.Advance(1);
    log.Error("storage error: later");
    EXPECT_THAT(inner.Errors(), ElementsAre("storage error: 0", "storage error: 1",
                                            "storage error: later (49 more errors left out of the log)"));
    EXPECT_THAT(inner.Infos(), ElementsAre("information always passes"));
}

} // namespace
} // namespace Hearthly::Server::Testing
