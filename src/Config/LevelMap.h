#pragma once

#include "Config/LevelPlace.h"
#include "Platform/CellPosition.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Hearthly::Merge::Config
{

// One level read from a Tiled map: per tile map, the sprite name of the tile on each cell. Cells are
// game cells (column x, row y counted upwards from the bottom, z = 0); std::map keeps them in the
// order the board is built in (column by column, rows upwards).
struct LevelMap
{
    using Layer = std::map<Platform::CellPosition, std::string>;

    static constexpr std::string_view LevelLayerName = "level";
    static constexpr std::string_view InteractiveLayerName = "interactive";
    static constexpr std::string_view LockedLayerName = "locked";
    static constexpr std::string_view CloudsLayerName = "clouds";

    // Relative to the content folder, e.g. "levels/farm.tmj".
    std::string File;
    int Width = 0;
    int Height = 0;
    // Every tile is a board cell.
    Layer Level;
    // The starting item of a cell.
    Layer Interactive;
    // Cells that start locked.
    Layer Locked;
    // Cloud tiles that give cells their opening level.
    Layer Clouds;
    // The points of the "places" object layer: houses, their basket displays, scene clouds.
    std::vector<LevelPlace> Places;

    // The game cell of a Tiled (column, row) and back; Tiled counts rows from the top.
    Platform::CellPosition CellOf(int column, int row) const { return {column, Height - 1 - row, 0}; }
    // "(column,row)" as Tiled shows the cell.
    std::string TiledPlace(const Platform::CellPosition& cell) const;

    const Layer* LayerByName(std::string_view name) const;
    Layer* LayerByName(std::string_view name);
};

} // namespace Hearthly::Merge::Config
