/*
 * Keeps the authored level-up rewards in a public list and serves them through
 * ILevelupRewardsConfig by zero-based position.
 */
#pragma once

#include "Config/ILevelupRewardsConfig.h"
#include "Config/LevelReward.h"

namespace Hearthly::Merge::Config
{

class LevelupRewardsConfig : public ILevelupRewardsConfig
{
public:
    std::vector<LevelReward> LevelsRewards;

    const std::vector<TaskResource>& GetRewards(int32_t level) const override;
};

} // namespace Hearthly::Merge::Config
