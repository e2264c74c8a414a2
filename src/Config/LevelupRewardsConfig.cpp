#include "Config/LevelupRewardsConfig.h"

namespace Hearthly::Merge::Config
{

const std::vector<TaskResource>& LevelupRewardsConfig::GetRewards(int32_t level) const
{
    // A player may level past the authored list: such levels simply bring nothing instead of
    // reading outside the list.
    static const std::vector<TaskResource> none;
    if (level < 0 || static_cast<std::size_t>(level) >= LevelsRewards.size())
    {
        return none;
    }
    return LevelsRewards[static_cast<std::size_t>(level)].Rewards;
}

} // namespace Hearthly::Merge::Config
