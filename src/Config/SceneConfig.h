#pragma once

#include "Config/LevelMap.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Hearthly::Merge::Config
{

// A game scene: its index (tasks switch scenes by index), its name (which names its saved board
// file), its level map and the cloud tiles that give cells their opening level.
struct SceneConfig
{
    int32_t SceneIndex = 0;
    std::string Name;
    // The map file, relative to the levels folder.
    std::string Map;
    // The k-th tile (counting from 0) marks cells that open at player level k + 1.
    std::vector<std::string> _cloudLevelTiles;
    Config::LevelMap LevelMap;

    // The opening level a cloud tile gives, or 0 when it is none of the cloud tiles.
    int32_t OpenLevelOf(const std::string& cloudTile) const;
};

} // namespace Hearthly::Merge::Config
