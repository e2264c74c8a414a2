#pragma once

#include "Platform/CellPosition.h"
#include "Platform/Vector.h"

#include <cstdint>

namespace Hearthly::Platform
{
class ICamera;
class ITileMap;
} // namespace Hearthly::Platform

namespace Hearthly::Merge
{

class Cell;
class ICellItem;
class PlayerStats;

// The small static companion of the grid: whether a cell is open for the player's level, cell and
// world conversions, an item's level. Set once at start with Init. Before Init (or without a tile
// map or camera) it answers as for level 0 on a unit tile map at the origin, so nothing crashes.
class CellHelper
{
  public:
    CellHelper() = delete;

    static void Init(PlayerStats& playerStats, Platform::ITileMap& tilemap);
    // The main camera, for the screen conversion.
    static void SetCamera(Platform::ICamera* camera);
    // Forgets every reference (tests, the end of a scene).
    static void Reset();

    // 0 for a FlyingSeed; else the level of the item's mergable attribute, or 0 without one.
    static int32_t GetLevel(const ICellItem& cellItem);
    // True when the kind has no levels, else the level must be the item's.
    static bool CheckLevel(const ICellItem& cellItem, int32_t level);
    static bool IsOpen(const Cell& cell);
    // The centre of the cell's tile.
    static Platform::Vector3 WorldPosition(const Cell& cell);
    // Takes a screen position (despite the name): screen to world through the camera, depth 0,
    // then the tile map's cell.
    static Platform::CellPosition GetCellPositionByWorldPosition(const Platform::Vector2& screenPosition);

  private:
    static PlayerStats* _playerStats;
    static Platform::ITileMap* _tilemap;
    static Platform::ICamera* _camera;
};

} // namespace Hearthly::Merge
