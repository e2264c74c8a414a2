#pragma once

#include "Core/HouseId.h"

#include <string>
#include <vector>

namespace Hearthly::Merge::Config
{

// House pictures kept in the game configuration; no rule reads them.
struct Building
{
    HouseId Id = HouseId::SheriffHouse;
    std::string Destroyed;
    std::string Clear;
    std::vector<std::string> Levels;
};

} // namespace Hearthly::Merge::Config
