#pragma once

#include <cstdint>

namespace Hearthly::Merge::Config
{

struct Subgrade
{
    // Seconds needed to fill one basket at this grade and star count.
    int32_t TimeOfRespawnResource = 0;
};

} // namespace Hearthly::Merge::Config
