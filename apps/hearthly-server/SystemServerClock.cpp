/*
 * Reads the system's wall clock as whole milliseconds since the Unix epoch; it can jump when the
 * system time is set.
 */
#include "SystemServerClock.h"

#include <chrono>

namespace Hearthly::Server
{

int64_t SystemServerClock::UnixMs() const
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

} // namespace Hearthly::Server
