/*
 * Holds the rewards that one entry of the level-up list brings.
 */
#pragma once

#include "Config/TaskResource.h"

#include <vector>

namespace Hearthly::Merge::Config
{

struct LevelRewaurd
{
    std::vector<TaskResource> Rewards;
};

} // namespace Hearthly::Merge::Config
