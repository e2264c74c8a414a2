/*
 * Checks the growing, jittered waits between retries: their bounds, the restart after a success
 * and the behaviour over very many failures.
 */
#include "Platform/GameServer/RetryBackoff.h"

#include <gtest/gtest.h>

#include <set>

namespace Hearthly::Platform
{
namespace
{

TEST(RetryBackoffTest, WaitsDoubleUpToTheMaximumWithJitterAndStartOverAfterASuccess)
{
    std::mt19937 random(3);
    RetryBackoff backoff(100, 1000);
    // 100 doubles to 800; the next step would be 1600 and is held at 1000. Jitter picks from the
    // upper half, so the third wait lies between 200 and 400.
    const int64_t ceilings[] = {100, 200, 400, 800, 1000, 1000, 1000};
    for (const int64_t ceiling : ceilings)
    {
        const int64_t delay = backoff.NextDelayMs(random);
        EXPECT_GE(delay, ceiling / 2);
        EXPECT_LE(delay, ceiling);
    }
    backoff.Reset();
    EXPECT_LE(backoff.NextDelayMs(random), 100);

    // Clients that failed together do not all come back together.
    std::set<int64_t> firstWaits;
    for (uint32_t seed = 0; seed < 20; ++seed)
    {
        std::mt19937 client(seed);
        RetryBackoff fresh(100, 1000);
        fresh.NextDelayMs(client);
        firstWaits.insert(fresh.NextDelayMs(client));
    }
    EXPECT_GT(firstWaits.size(), 10u);

    // Long outages stay at the maximum and never overflow.
    RetryBackoff endless(1, 30000);
    // Starting from 1, plain doubling would leave the int64_t range after 63 steps, well within
    // these 200.
    for (int i = 0; i < 200; ++i)
    {
        const int64_t delay = endless.NextDelayMs(random);
        EXPECT_GE(delay, 0);
        EXPECT_LE(delay, 30000);
    }
}

} // namespace
} // namespace Hearthly::Platform
