#pragma once

#include "Config/CameraBounds.h"

#include <optional>

namespace Hearthly::Platform
{
class ICamera;
class ITileMap;
} // namespace Hearthly::Platform

namespace Hearthly::Merge
{

class Grid;

// Board extents in cells: the part the player's level has opened, and the cells a camera shows.
class BoardExtent
{
  public:
    struct CellRange
    {
        int MinColumn = 0;
        int MaxColumn = 0;
        int MinRow = 0;
        int MaxRow = 0;
    };

    BoardExtent() = delete;

    // The cells open at the player's level (the fog cleared); none before the board is up.
    static std::optional<CellRange> OpenCells(const Grid& grid);
    // The world box that covers the range's cells whole.
    static Config::CameraBounds WorldBox(const Platform::ITileMap& tileMap, const CellRange& range);
    // The box grown to cover a square of that side around the centre as well (a house beside the
    // board, which the player taps as often as a cell).
    static Config::CameraBounds Including(const Config::CameraBounds& box, Platform::Vector3 centre, float side);
    // The board cells whose square lies wholly within the screen between the two insets (pixels
    // covered at its top and bottom); none when not one does.
    static std::optional<CellRange> CellsInView(const Grid& grid, const Platform::ITileMap& tileMap,
                                                const Platform::ICamera& camera, float topInset = 0.0f,
                                                float bottomInset = 0.0f);
};

} // namespace Hearthly::Merge
