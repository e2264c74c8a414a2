/*
 * Measures the board as ranges of cells and as boxes in the world. OpenCells and CellsInView each
 * pick cells by their own test and gather them through Widen, so a range is the rectangle around
 * the picked cells and may also span cells that failed the test. WorldBox turns such a range into
 * a centre and half-sizes, which Including can then stretch. Nothing is kept between calls.
 */
#include "CameraController/BoardExtent.h"

#include "GameModel/Cell.h"
#include "GameModel/CellHelper.h"
#include "GameModel/Grid.h"
#include "Platform/ICamera.h"
#include "Platform/ITileMap.h"

#include <algorithm>
#include <cmath>

namespace Hearthly::Merge
{

namespace
{

void Widen(std::optional<BoardExtent::CellRange>& range, int column, int row)
{
    if (!range)
    {
        // The first cell sets both ends; starting from a zeroed range would pull column 0 and row
        // 0 in.
        range = BoardExtent::CellRange{column, column, row, row};
        return;
    }
    range->MinColumn = std::min(range->MinColumn, column);
    range->MaxColumn = std::max(range->MaxColumn, column);
    range->MinRow = std::min(range->MinRow, row);
    range->MaxRow = std::max(range->MaxRow, row);
}

} // namespace

std::optional<BoardExtent::CellRange> BoardExtent::OpenCells(const Grid& grid)
{
    std::optional<CellRange> range;
    for (const auto& cell : grid.Cells())
    {
        if (CellHelper::IsOpen(*cell))
        {
            Widen(range, cell->Column(), cell->Row());
        }
    }
    return range;
}

Config::CameraBounds BoardExtent::WorldBox(const Platform::ITileMap& tileMap, const CellRange& range)
{
    const Platform::Vector3 low = tileMap.CellToWorld({range.MinColumn, range.MinRow, 0});
    const Platform::Vector3 high = tileMap.CellToWorld({range.MaxColumn, range.MaxRow, 0});
    const float size = tileMap.CellSize();
    const Platform::Vector3 centre = (low + high) * 0.5f;
    // The corners are cell centres, so one cell size is added to cover the outer halves: columns 2
    // to 5 at size 1 lie 3 apart, giving a half-width of 2. The absolute values keep it positive
    // whichever way the map's axes run.
    return {{centre.x, centre.y, 0.0f},
            {(std::abs(high.x - low.x) + size) * 0.5f, (std::abs(high.y - low.y) + size) * 0.5f, 0.0f}};
}

Config::CameraBounds BoardExtent::Including(const Config::CameraBounds& box, Platform::Vector3 centre, float side)
{
    const float half = std::abs(side) * 0.5f;
    // Worked on edges, since growing one side also moves the centre: x from -2 to 2 with a square
    // of side 2 at 3 becomes -2 to 4, centre 1, half-width 3.
    const float left = std::min(box.Center.x - box.Extents.x, centre.x - half);
    const float right = std::max(box.Center.x + box.Extents.x, centre.x + half);
    const float bottom = std::min(box.Center.y - box.Extents.y, centre.y - half);
    const float top = std::max(box.Center.y + box.Extents.y, centre.y + half);
    return {{(left + right) * 0.5f, (bottom + top) * 0.5f, box.Center.z},
            {(right - left) * 0.5f, (top - bottom) * 0.5f, box.Extents.z}};
}

std::optional<BoardExtent::CellRange> BoardExtent::CellsInView(const Grid& grid, const Platform::ITileMap& tileMap,
                                                               const Platform::ICamera& camera, float topInset,
                                                               float bottomInset)
{
    const auto width = static_cast<float>(camera.ViewportWidth());
    const auto height = static_cast<float>(camera.ViewportHeight());
    const float half = tileMap.CellSize() * 0.5f;
    // A pixel's rounding never takes a cell out of view.
    constexpr float Slack = 0.5f;
    std::optional<CellRange> range;
    for (const auto& cell : grid.Cells())
    {
        const Platform::Vector3 centre = tileMap.CellToWorld(cell->Position());
        const Platform::Vector2 a = camera.WorldToScreen({centre.x - half, centre.y - half, centre.z});
        const Platform::Vector2 b = camera.WorldToScreen({centre.x + half, centre.y + half, centre.z});
        // World y grows upward and screen y downward, so the lower world corner has the larger
        // screen y; min and max sort the edges.
        const float left = std::min(a.x, b.x);
        const float right = std::max(a.x, b.x);
        const float top = std::min(a.y, b.y);
        const float bottom = std::max(a.y, b.y);
        if (left >= -Slack && right <= width + Slack && top >= topInset - Slack && bottom <= height - bottomInset + Slack)
        {
            Widen(range, cell->Column(), cell->Row());
        }
    }
    return range;
}

} // namespace Hearthly::Merge
