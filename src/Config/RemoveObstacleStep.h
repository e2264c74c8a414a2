#pragma once

#include "Config/DropResource.h"

#include <cstdint>
#include <vector>

namespace Hearthly::Merge::Config
{

struct RemoveObstacleStep
{
    std::vector<DropResource> DropResources;
    // Authored but read by no rule.
    int32_t DelayMilliseconds = 0;
    float RequiredEnergy = 0.0f;
};

} // namespace Hearthly::Merge::Config
