#pragma once

#include <cstdint>

namespace Hearthly::Merge::Config
{

struct WorkshopProductionStep
{
    // Items created by this step.
    int32_t ResourcesCount = 0;
    // Energy taken from the player when the step is tapped.
    float RequiredEnergy = 0.0f;
    // Seconds the workshop then needs before the next step.
    int32_t ProducingTime = 0;
};

} // namespace Hearthly::Merge::Config
