/*
 * Passes information lines straight on and meters errors: under one lock it picks the window, then
 * counts the line or leaves it out, and hands the text to the inner log only after the lock is
 * released.
 */
#include "RateLimitedLog.h"

#include <string>

namespace Hearthly::Server
{

RateLimitedLog::RateLimitedLog(Platform::ILog& inner, const IServerClock& clock, int maxPerWindow,
                               int64_t windowMs)
    : _inner(inner), _clock(clock), _maxPerWindow(maxPerWindow < 1 ? 1 : maxPerWindow),
      _windowMs(windowMs < 1 ? 1 : windowMs)
{
}

void RateLimitedLog::Info(std::string_view line)
{
    _inner.Info(line);
}

void RateLimitedLog::Error(std::string_view line)
{
    std::string text;
    {
        std::lock_guard lock(_mutex);
        const int64_t now = _clock.UnixMs();
        // A clock set back also starts a new window; otherwise errors could stay shut out until it
        // caught up.
        if (now - _windowStartMs >= _windowMs || now < _windowStartMs)
        {
            _windowStartMs = now;
            _inWindow = 0;
        }
        if (_inWindow >= _maxPerWindow)
        {
            ++_leftOut;
            return;
        }
        ++_inWindow;
        text = std::string(line);
        if (_leftOut > 0)
        {
            text += " (" + std::to_string(_leftOut) + " more errors left out of the log)";
            _leftOut = 0;
        }
    }
    _inner.Error(text);
}

} // namespace Hearthly::Server
