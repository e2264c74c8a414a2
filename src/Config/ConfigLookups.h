#pragma once

#include "Config/IChestsConfig.h"
#include "Config/IConfig.h"

#include <cstdint>

namespace Hearthly::Merge::Config
{

// The record lookups the board rules share. Each returns the first match in authored order, or
// nullptr.
class ConfigLookups
{
public:
    ConfigLookups() = delete;

    // The workshop record of a workshop kind (its own Id).
    static const Workshop* FindWorkshop(const IConfig& config, ItemId workshopId);
    // Whether some workshop is made from this kind's top level.
    static bool HasWorkshopForResource(const IConfig& config, ItemId resourceId);
    static const Workshop* FindWorkshopForResource(const IConfig& config, ItemId resourceId);
    static const Obstacle* FindObstacle(const IConfig& config, ItemId obstacleId);
    static const ChestConfig* FindChest(const IChestsConfig& chests, ItemId chestId);
    static const CollectableResource* FindCollectableResource(const IConfig& config, ItemId id);
    static const CharacterSprite* FindCharacterSprite(const IConfig& config, ItemId characterId);
    // The level count of a kind: 1 for an obstacle, else the number of level sprites, else the
    // number of chest grades, else 0. Levels run from 1 to this count.
    static int32_t GetTileLevels(const IConfig& config, const IChestsConfig& chests, ItemId itemId);
};

} // namespace Hearthly::Merge::Config
