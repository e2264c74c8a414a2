#pragma once

#include "Config/RequiredResourcesTaskConfig.h"

namespace Hearthly::Merge::Config
{

// Create items on the board (merges and production count), then hand them in.
struct DoItTaskConfig : RequiredResourcesTaskConfig
{
    TaskConfigKind Kind() const override { return TaskConfigKind::DoItTaskConfig; }
};

} // namespace Hearthly::Merge::Config
