#pragma once

#include "Platform/CellPosition.h"

#include <memory>
#include <string>
#include <vector>

namespace Hearthly::Platform
{
class ITileMap;
class TileMap;
} // namespace Hearthly::Platform

namespace Hearthly::Merge::Config
{
class IChestsConfig;
class IConfig;
struct LevelMap;
} // namespace Hearthly::Merge::Config

namespace Hearthly::Merge
{

class CellItem;
class CellItemFactory;
class Grid;

// Builds a fresh board from a level's tile maps: every level tile is a cell, cloud tiles give
// cells their opening level, interactive tiles are the starting items (matched against the
// configured sprites), locked tiles lock their cell and hide its item under a lock marker.
class LevelImporter
{
  public:
    LevelImporter(Grid& grid, CellItemFactory& cellItemsFactory, const Config::IConfig& config,
                  const Config::IChestsConfig& chestsConfig);
    LevelImporter(const LevelImporter&) = delete;
    LevelImporter& operator=(const LevelImporter&) = delete;

    // Visits the level layer's box column by column (x upwards), each column row by row (y
    // upwards). cloudLevelTiles[k] marks cells that open at player level k + 1.
    void LoadFromGrid(const Platform::ITileMap& tileMap, const std::vector<std::string>& cloudLevelTiles);

    // Copies the four layers of a level read from its map file into a tile map of unit cells with
    // its origin at the board's lower-left corner.
    static void FillTileMap(const Config::LevelMap& level, Platform::TileMap& tileMap);

  private:
    void ImportItems(const Platform::ITileMap& tileMap, const Platform::CellPosition& position,
                     const std::string& tile);
    // Locked position: the cell is locked and a lock marker keeping the item stands on it.
    void PlaceOnBoard(const Platform::ITileMap& tileMap, const Platform::CellPosition& position,
                      const std::shared_ptr<CellItem>& item);
    std::shared_ptr<CellItem> CreateLockMarker(std::shared_ptr<CellItem> keptItem);

    Grid& _grid;
    CellItemFactory& _cellItemsFactory;
    const Config::IConfig& _config;
    const Config::IChestsConfig& _chestsConfig;
};

} // namespace Hearthly::Merge
