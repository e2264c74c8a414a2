/*
 * Doubles a ceiling with each failure and draws the wait at random from its upper half.
 */
#include "Platform/GameServer/RetryBackoff.h"

#include <algorithm>

namespace Hearthly::Platform
{

RetryBackoff::RetryBackoff(int64_t baseMs, int64_t maxMs)
    : _baseMs(std::max<int64_t>(1, baseMs)), _maxMs(std::max(_baseMs, maxMs))
{
}

int64_t RetryBackoff::NextDelayMs(std::mt19937& random)
{
    _failures = std::min(_failures + 1, 62);
    const int shift = std::min(_failures - 1, 30);
    // With base 500 and max 30000, the seventh failure gives 32000, cut to 30000.
    const int64_t ceiling = std::min(_maxMs, _baseMs << shift);
    std::uniform_int_distribution<int64_t> pick(ceiling / 2, ceiling);
    return pick(random);
}

} // namespace Hearthly::Platform
