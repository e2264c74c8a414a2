/*
 * Supplies steady milliseconds, meaningful only as differences between two readings, and the local
 * date and time from LocalDateTime.
 */
#include "Platform/SystemClock.h"

#include <chrono>

namespace Hearthly::Platform
{

int64_t SystemClock::NowMs() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

LocalDateTime SystemClock::LocalNow() const
{
    return LocalDateTime::Now();
}

} // namespace Hearthly::Platform
