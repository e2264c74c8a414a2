#include "Buildings/TimeAway.h"

#include <algorithm>
#include <limits>

namespace Hearthly::Merge
{

int64_t TimeAway::Seconds(const Platform::LocalDateTime& savedAt, const Platform::LocalDateTime& now)
{
    if (savedAt == Platform::LocalDateTime::MinValue())
    {
        return 0;
    }
    return std::max<int64_t>(0, now - savedAt);
}

int32_t TimeAway::Subtract(int32_t value, int64_t seconds)
{
    // seconds is at most the span of the calendar (about 3.2e11), so the difference fits in 64 bits.
    const int64_t result = static_cast<int64_t>(value) - seconds;
    return static_cast<int32_t>(std::clamp<int64_t>(result, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

} // namespace Hearthly::Merge
