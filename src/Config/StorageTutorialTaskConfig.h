#pragma once

#include "Config/RequiredResourcesTaskConfig.h"

namespace Hearthly::Merge::Config
{

// The storage tutorial step; only the first required entry is used.
struct StorageTutorialTaskConfig : RequiredResourcesTaskConfig
{
    TaskConfigKind Kind() const override { return TaskConfigKind::StorageTutorialTaskConfig; }
};

} // namespace Hearthly::Merge::Config
