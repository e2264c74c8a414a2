#pragma once

#include "Platform/IClock.h"

namespace Hearthly::Platform
{

// A clock that moves only when told. Like a real monotonic clock it never goes back:
// SetNow with an earlier time and Advance with a negative step leave it where it is.
// LocalNow() is the start date plus the milliseconds advanced since, so saved
// timestamps and run-loop timers stay in step.
class ManualClock final : public IClock
{
public:
    // 2025-01-01T12:00:00+00:00, a fixed and unremarkable start.
    static LocalDateTime DefaultStartDate();

    explicit ManualClock(int64_t nowMs = 0);
    ManualClock(int64_t nowMs, LocalDateTime localNow);

    int64_t NowMs() const override { return _nowMs; }
    LocalDateTime LocalNow() const override;

    void SetNow(int64_t nowMs);
    void Advance(int64_t ms);
    // Moves the date only (a device whose date was changed); NowMs stays.
    void SetLocalNow(LocalDateTime localNow);

private:
    int64_t _nowMs;
    int64_t _dateBaseMs;
    LocalDateTime _dateBase;
};

} // namespace Hearthly::Platform
