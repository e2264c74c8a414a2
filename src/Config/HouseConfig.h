#pragma once

#include "Config/Grade.h"
#include "Config/InitialBuildingModel.h"
#include "Core/HouseId.h"

#include <cstdint>
#include <vector>

namespace Hearthly::Merge::Config
{

// The authored part of one house: its grades and its fresh-game state.
struct HouseConfig
{
    HouseId _houseId = HouseId::SheriffHouse;
    // Grades 1, 2 and 3.
    std::vector<Grade> _levels;
    InitialBuildingModel _buildingModel;

    // Seconds to fill one basket at a grade (1..3) with a number of stars (0..5); 0 when not authored.
    int32_t TimeOfRespawnResource(int32_t grade, int32_t stars) const;
};

} // namespace Hearthly::Merge::Config
