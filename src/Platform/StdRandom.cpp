#include "Platform/StdRandom.h"

namespace Hearthly::Platform
{

namespace
{
// 2^24 steps: every step is exact in a float and 1.0 itself is one of the outcomes.
constexpr uint32_t UnitSteps = 1u << 24;
} // namespace

StdRandom::StdRandom() : _engine(std::random_device{}())
{
}

StdRandom::StdRandom(uint32_t seed) : _engine(seed)
{
}

int32_t StdRandom::Range(int32_t minInclusive, int32_t maxExclusive)
{
    if (maxExclusive <= minInclusive)
        return minInclusive;
    std::uniform_int_distribution<int64_t> distribution(minInclusive, int64_t{maxExclusive} - 1);
    return static_cast<int32_t>(distribution(_engine));
}

float StdRandom::Value01()
{
    std::uniform_int_distribution<uint32_t> distribution(0, UnitSteps);
    return static_cast<float>(distribution(_engine)) / static_cast<float>(UnitSteps);
}

} // namespace Hearthly::Platform
