/*
 * Holds the level-up rewards, indexed from 0; GetRewards gives an empty list for a level outside
 * them.
 */
#pragma once

#include "Config/ILevellupRewardsConfig.h"
#include "Config/LevelRewaurd.h"

namespace Hearthly::Merge::Config
{

class ScriptableObjectLevellupRewardsConfig : public ILevellupRewardsConfig
{
public:
    std::vector<LevelRewaurd> LevelsRewards;

    const std::vector<TaskResource>& GetRewards(int32_t level) const override;
};

} // namespace Hearthly::Merge::Config
