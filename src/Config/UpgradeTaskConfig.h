#pragma once

#include "Config/RequiredResourcesTaskConfig.h"
#include "Core/HouseId.h"

namespace Hearthly::Merge::Config
{

// Hand in building materials and upgrade a house to a grade and stars after a build time.
struct UpgradeTaskConfig : RequiredResourcesTaskConfig
{
    TaskConfigKind Kind() const override { return TaskConfigKind::UpgradeTaskConfig; }

    // The house level the task grants: (grade - 1) x 6 + stars + 1, or 0 for grade 0.
    int32_t GrantedHouseLevel() const
    {
        return NextBuildingLevel == 0 ? 0 : (NextBuildingLevel - 1) * 6 + NextLevelStarsCount + 1;
    }

    Merge::HouseId HouseId = Merge::HouseId::SheriffHouse;
    int32_t MinimumPlayerLevel = 0;
    // 1, 2 or 3; 0 means level 0.
    int32_t NextBuildingLevel = 0;
    // 0 to 5 within the grade.
    int32_t NextLevelStarsCount = 0;
    int32_t BuildTimeSeconds = 0;
};

} // namespace Hearthly::Merge::Config
