#pragma once

#include "Config/TaskConfig.h"

namespace Hearthly::Merge::Config
{

// Reach a player level; taking the rewards accepts the pending level-up.
struct AcheivementTaskConfig : TaskConfig
{
    TaskConfigKind Kind() const override { return TaskConfigKind::AcheivementTaskConfig; }

    int32_t RequiredLevel = 1;
};

} // namespace Hearthly::Merge::Config
