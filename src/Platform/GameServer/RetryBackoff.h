#pragma once

#include <cstdint>
#include <random>

namespace Hearthly::Platform
{

// Waits between retries: after the n-th failure in a row a random time between half and all of
// base * 2^(n-1), at most max, so that many clients that lost the server together do not all come
// back at the same moment.
class RetryBackoff
{
  public:
    RetryBackoff(int64_t baseMs, int64_t maxMs);

    // The wait after one more failure.
    int64_t NextDelayMs(std::mt19937& random);
    void Reset() { _failures = 0; }
    int Failures() const { return _failures; }

  private:
    int64_t _baseMs;
    int64_t _maxMs;
    int _failures = 0;
};

} // namespace Hearthly::Platform
