#pragma once

#include "Config/RemoveObstacleStep.h"
#include "Core/ItemId.h"

#include <string>
#include <vector>

namespace Hearthly::Merge::Config
{

struct Obstacle
{
    ItemId Id = ItemId::ObstacleStone1;
    // Taken in order, one per successful tap.
    std::vector<RemoveObstacleStep> Steps;
    std::string Sprite;
};

} // namespace Hearthly::Merge::Config
