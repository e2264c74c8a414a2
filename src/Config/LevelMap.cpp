/*
 * Converts game cells to Tiled's notation for messages and finds a map's tile layers by their
 * names.
 */
#include "Config/LevelMap.h"

namespace Hearthly::Merge::Config
{

// Undoes the row flip of CellOf: with Height 10, the bottom cell y = 0 is shown as row 9.
std::string LevelMap::TiledPlace(const Platform::CellPosition& cell) const
{
    return "(" + std::to_string(cell.x) + "," + std::to_string(Height - 1 - cell.y) + ")";
}

const LevelMap::Layer* LevelMap::LayerByName(std::string_view name) const
{
    return const_cast<LevelMap*>(this)->LayerByName(name);
}

LevelMap::Layer* LevelMap::LayerByName(std::string_view name)
{
    if (name == LevelLayerName)
    {
        return &Level;
    }
    if (name == InteractiveLayerName)
    {
        return &Interactive;
    }
    if (name == LockedLayerName)
    {
        return &Locked;
    }
    if (name == CloudsLayerName)
    {
        return &Clouds;
    }
    return nullptr;
}

} // namespace Hearthly::Merge::Config
