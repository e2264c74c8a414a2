#pragma once

#include "Platform/IRandom.h"

#include <random>

namespace Hearthly::Platform
{

// Mersenne-twister random numbers. The same seed gives the same sequence.
class StdRandom final : public IRandom
{
public:
    // Seeded from the machine's entropy source.
    StdRandom();
    explicit StdRandom(uint32_t seed);

    int32_t Range(int32_t minInclusive, int32_t maxExclusive) override;
    float Value01() override;

private:
    std::mt19937 _engine;
};

} // namespace Hearthly::Platform
