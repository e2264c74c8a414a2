#pragma once

#include "Config/ContentPack.h"
#include "Core/ItemId.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Hearthly::Merge::Config
{

// What an interactive map tile stands for, as the board builds it.
class TileItems
{
public:
    TileItems() = delete;

    // Every item the sprite names (resources, chain levels, obstacles, chest grades, characters); the
    // level is absent for kinds placed without one. More than one entry is an authoring error.
    static std::vector<std::pair<ItemId, std::optional<int32_t>>> ItemsOfTile(const ContentPack& pack,
                                                                              const std::string& sprite);
};

} // namespace Hearthly::Merge::Config
