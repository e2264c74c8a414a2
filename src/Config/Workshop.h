#pragma once

#include "Config/DropResource.h"
#include "Config/WorkshopProductionStep.h"
#include "Core/ItemId.h"

#include <string>
#include <vector>

namespace Hearthly::Merge::Config
{

// The configuration of one workshop kind.
struct Workshop
{
    // The workshop's own kind.
    ItemId Id = ItemId::Log;
    // The kind whose top level turns into this workshop when merged.
    ItemId ResourceId = ItemId::Log;
    // The kind every production step creates.
    ItemId ProducingResourceId = ItemId::Log;
    std::string ReadySprite;
    std::string ProducingSprite;
    std::string BrokenSprite;
    // Used in order; when all are used the workshop breaks.
    std::vector<WorkshopProductionStep> ProductionSteps;
    // What a broken workshop leaves behind when tapped.
    std::vector<DropResource> DropResources;
};

} // namespace Hearthly::Merge::Config
