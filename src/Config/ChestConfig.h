#pragma once

#include "Config/ChestGrade.h"
#include "Core/ItemId.h"

#include <vector>

namespace Hearthly::Merge::Config
{

struct ChestConfig
{
    ItemId Id = ItemId::ChestStone;
    // One per chest level; level 1 first.
    std::vector<ChestGrade> Grades;
};

} // namespace Hearthly::Merge::Config
