#pragma once

#include <cstdint>

namespace Hearthly::Platform
{

// Uniform random numbers.
class IRandom
{
public:
    virtual ~IRandom() = default;
    // A uniform whole number in [minInclusive, maxExclusive); minInclusive when the range is empty.
    virtual int32_t Range(int32_t minInclusive, int32_t maxExclusive) = 0;
    // A uniform real in the closed range [0, 1].
    virtual float Value01() = 0;
};

} // namespace Hearthly::Platform
