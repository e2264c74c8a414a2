#pragma once

#include "Config/TaskConfig.h"

namespace Hearthly::Merge::Config
{

// Reach a player level; taking the rewards accepts the pending level-up.
struct AchievementTaskConfig : TaskConfig
{
    TaskConfigKind Kind() const override { return TaskConfigKind::AchievementTaskConfig; }

    int32_t RequiredLevel = 1;
};

} // namespace Hearthly::Merge::Config
