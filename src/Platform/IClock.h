#pragma once

#include "Platform/LocalDateTime.h"

#include <cstdint>

namespace Hearthly::Platform
{

// Monotonic milliseconds that drive the run loop. The game uses the system
// clock; tests use ManualClock and advance it by hand.
class IClock
{
public:
    virtual ~IClock() = default;
    virtual int64_t NowMs() const = 0;
    // The local date-time, for times that must survive a restart (saved timestamps).
    // ManualClock moves it together with NowMs, so tests can catch up timers deterministically.
    virtual LocalDateTime LocalNow() const { return LocalDateTime::Now(); }
};

} // namespace Hearthly::Platform
