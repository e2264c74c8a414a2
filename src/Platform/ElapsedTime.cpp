#include "Platform/ElapsedTime.h"

#include <algorithm>

namespace Hearthly::Platform
{

int64_t ElapsedTime::Ticks(const LocalDateTime& since, const LocalDateTime& now)
{
    // Compared as instants when both carry an offset, as clock readings otherwise.
    const int64_t ticks = since.HasOffset() && now.HasOffset() ? now.UtcTicks() - since.UtcTicks()
                                                               : now.Ticks() - since.Ticks();
    return std::clamp<int64_t>(ticks, 0, MaxSeconds * LocalDateTime::TicksPerSecond);
}

int64_t ElapsedTime::Seconds(const LocalDateTime& since, const LocalDateTime& now)
{
    return Ticks(since, now) / LocalDateTime::TicksPerSecond;
}

} // namespace Hearthly::Platform
