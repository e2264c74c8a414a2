#pragma once

#include "IServerClock.h"

#include "Platform/ILog.h"

#include <cstdint>
#include <mutex>

namespace Hearthly::Server
{

// A log that lets through at most a few errors per window and then counts the rest; the next
// error let through says how many were left out. An outage that fails every request then writes
// a few lines, not one per request. Information lines all pass. Safe from many threads.
class RateLimitedLog final : public Platform::ILog
{
  public:
    RateLimitedLog(Platform::ILog& inner, const IServerClock& clock, int maxPerWindow = 5,
                   int64_t windowMs = 10000);

    void Info(std::string_view line) override;
    void Error(std::string_view line) override;

  private:
    Platform::ILog& _inner;
    const IServerClock& _clock;
    int _maxPerWindow;
    int64_t _windowMs;
    std::mutex _mutex;
    int64_t _windowStartMs = 0;
    int _inWindow = 0;
    int64_t _leftOut = 0;
};

} // namespace Hearthly::Server
