#pragma once

#include <cstdint>

namespace Hearthly::Server
{

// Wall-clock time in unix milliseconds. Expiry times are stored in the shared database, so every
// server process must read the same clock; tests give a fake one. Read from many threads.
class IServerClock
{
public:
    virtual ~IServerClock() = default;
    virtual int64_t UnixMs() const = 0;
};

} // namespace Hearthly::Server
