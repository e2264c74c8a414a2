#pragma once

#include "Config/Subgrade.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Hearthly::Merge::Config
{

// One grade of a house.
struct Grade
{
    std::string Sprite;
    // Authored but read by no rule.
    int32_t BuildTime = 0;
    // One per star count, 0 to 5.
    std::vector<Subgrade> StarsTimeConfig;
};

} // namespace Hearthly::Merge::Config
