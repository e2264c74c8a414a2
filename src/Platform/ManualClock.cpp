/*
 * Keeps a millisecond count and derives the date from it, by adding the milliseconds passed since
 * the date was last set.
 */
#include "Platform/ManualClock.h"

namespace Hearthly::Platform
{

LocalDateTime ManualClock::DefaultStartDate()
{
    return *LocalDateTime::FromParts(2025, 1, 1, 12, 0, 0, 0, 0);
}

ManualClock::ManualClock(int64_t nowMs) : ManualClock(nowMs, DefaultStartDate())
{
}

ManualClock::ManualClock(int64_t nowMs, LocalDateTime localNow)
    : _nowMs(nowMs), _dateBaseMs(nowMs), _dateBase(localNow)
{
}

LocalDateTime ManualClock::LocalNow() const
{
    return _dateBase.AddMilliseconds(_nowMs - _dateBaseMs);
}

void ManualClock::SetNow(int64_t nowMs)
{
    if (nowMs > _nowMs)
        _nowMs = nowMs;
}

void ManualClock::Advance(int64_t ms)
{
    if (ms > 0)
        _nowMs += ms;
}

void ManualClock::SetLocalNow(LocalDateTime localNow)
{
    _dateBase = localNow;
    // Without the new base, the time advanced before this call would be added to the new date.
    _dateBaseMs = _nowMs;
}

} // namespace Hearthly::Platform
