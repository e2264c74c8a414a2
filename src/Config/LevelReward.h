/*
 * Wraps one entry's list of rewards, which is empty by default.
 */
#pragma once

#include "Config/TaskResource.h"

#include <vector>

namespace Hearthly::Merge::Config
{

struct LevelReward
{
    std::vector<TaskResource> Rewards;
};

} // namespace Hearthly::Merge::Config
