#pragma once

#include "Config/TaskConfig.h"

namespace Hearthly::Merge::Config
{

// A task that needs items: what it needs and whether executing takes them.
struct RequiredResourcesTaskConfig : TaskConfig
{
    bool TakeResources = true;
    std::vector<TaskResource> RequiredResources;
};

} // namespace Hearthly::Merge::Config
