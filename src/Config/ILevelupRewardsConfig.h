#pragma once

#include "Config/TaskResource.h"

#include <cstdint>
#include <vector>

namespace Hearthly::Merge::Config
{

class ILevelupRewardsConfig
{
public:
    virtual ~ILevelupRewardsConfig() = default;
    // The rewards of the entry at position level, counting from 0; no rewards past the authored list.
    virtual const std::vector<TaskResource>& GetRewards(int32_t level) const = 0;
};

} // namespace Hearthly::Merge::Config
