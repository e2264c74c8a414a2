#pragma once

#include "Platform/LocalDateTime.h"

#include <cstdint>

namespace Hearthly::Platform
{

// Time away between two saved instants. A clock set back gives no time (never negative), a date
// far in the past (the minimum date included) is capped, so a damaged or foreign timestamp can
// neither rewind a timer nor overflow it.
class ElapsedTime
{
public:
    ElapsedTime() = delete;

    // One year: more than any timer of the game needs, small enough for every sum below.
    static constexpr int64_t MaxSeconds = 365LL * 24 * 3600;

    // Whole seconds from `since` to `now`, 0 .. MaxSeconds.
    static int64_t Seconds(const LocalDateTime& since, const LocalDateTime& now);
    // The same in ticks of 100 ns, for rates that count fractions (energy per minute).
    static int64_t Ticks(const LocalDateTime& since, const LocalDateTime& now);
};

} // namespace Hearthly::Platform
