#pragma once

#include "Config/RemoveType.h"
#include "Config/RequiredResourcesTaskConfig.h"

namespace Hearthly::Merge::Config
{

// Remove items from the board: clear obstacles, open chests, unlock cells, sell, collect.
struct RemoveTaskConfig : RequiredResourcesTaskConfig
{
    TaskConfigKind Kind() const override { return TaskConfigKind::RemoveTaskConfig; }

    // Chooses the panels' icon only; every removal counts.
    Config::RemoveType RemoveType = Config::RemoveType::Sale;
};

} // namespace Hearthly::Merge::Config
