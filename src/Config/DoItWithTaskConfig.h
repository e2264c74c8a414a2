#pragma once

#include "Config/TaskConfig.h"

namespace Hearthly::Merge::Config
{

// Produce items with a given source (workshop, chest, obstacle), or gather a dish for a character.
struct DoItWithTaskConfig : TaskConfig
{
    TaskConfigKind Kind() const override { return TaskConfigKind::DoItWithTaskConfig; }

    Merge::ItemId FromResource = Merge::ItemId::Log;
    int32_t FromResourceLevel = 1;
    Merge::ItemId RequiredResourceId = Merge::ItemId::Log;
    int32_t RequiredResourceLevel = 1;
    int32_t RequiredResourcesCount = 1;
    // The produced items leave the board on execution; a dish is fed to the character.
    bool NeedToTakeResources = true;
};

} // namespace Hearthly::Merge::Config
