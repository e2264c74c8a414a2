#pragma once

#include "Platform/LocalDateTime.h"

#include <cstdint>

namespace Hearthly::Merge
{

// Whole seconds from a saved instant to now, for every catch-up after time away. Worked out on the
// two instants in 64-bit arithmetic and never negative: a clock set back, a minimum (never saved)
// date or a date in the future all count as no time away.
class TimeAway
{
public:
    TimeAway() = delete;

    static int64_t Seconds(const Platform::LocalDateTime& savedAt, const Platform::LocalDateTime& now);
    // value - seconds, kept inside the 32-bit range (timers are 32-bit in the saved records).
    static int32_t Subtract(int32_t value, int64_t seconds);
};

} // namespace Hearthly::Merge
