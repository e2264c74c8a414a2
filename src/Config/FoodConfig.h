#pragma once

#include "Config/TaskResource.h"

#include <cstdint>
#include <vector>

namespace Hearthly::Merge::Config
{

// A dish a character may ask for, how many per meal, and what feeding it brings.
struct FoodConfig
{
    Merge::ItemId ItemId = Merge::ItemId::Bread;
    int32_t Count = 1;
    std::vector<TaskResource> Rewards;
};

} // namespace Hearthly::Merge::Config
