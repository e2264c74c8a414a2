#pragma once

#include <cstdint>

namespace Hearthly::Merge::Config
{

// The authored state of a house in a fresh game; the live building model starts from it.
struct InitialBuildingModel
{
    bool IsBuildCompleted = false;
    bool IsBuildingInProgress = false;
    int32_t CurrentLevel = 0;
    int32_t RemainingUpgradeTime = 0;
    float GenerationProgress1 = 0.0f;
    float GenerationProgress2 = 0.0f;
    float GenerationProgress3 = 0.0f;
};

} // namespace Hearthly::Merge::Config
