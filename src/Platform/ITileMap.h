#pragma once

#include "Platform/CellPosition.h"
#include "Platform/Vector.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Hearthly::Platform
{

// The smallest box of cells, both corners included.
struct CellBounds
{
    CellPosition min;
    CellPosition max;

    bool Contains(const CellPosition& cell) const
    {
        return cell.x >= min.x && cell.x <= max.x && cell.y >= min.y && cell.y <= max.y && cell.z >= min.z &&
               cell.z <= max.z;
    }

    friend bool operator==(const CellBounds&, const CellBounds&) = default;
};

// A level's tile maps on one grid of square cells: named layers ("level", "interactive",
// "locked cells", "clouds", ...) whose tiles are sprite names. Cell (0, 0) has its lower-left
// corner at the origin; world y grows upward with the row.
class ITileMap
{
public:
    virtual ~ITileMap() = default;

    virtual float CellSize() const = 0;
    virtual Vector2 Origin() const = 0;
    // The centre of the cell, at depth 0.
    virtual Vector3 CellToWorld(const CellPosition& cell) const = 0;
    // The cell under a world point (rounded down on both axes), z = 0.
    virtual CellPosition WorldToCell(const Vector3& world) const = 0;

    // The box of the cells that hold a tile, on one layer or on all; nullopt when there are none.
    virtual std::optional<CellBounds> Bounds(std::string_view layer) const = 0;
    virtual std::optional<CellBounds> Bounds() const = 0;

    virtual std::optional<std::string> GetTile(std::string_view layer, const CellPosition& cell) const = 0;
    virtual bool HasTile(std::string_view layer, const CellPosition& cell) const = 0;
    // Creates the layer when it does not exist yet.
    virtual void SetTile(std::string_view layer, const CellPosition& cell, std::string_view tile) = 0;
    virtual void ClearTile(std::string_view layer, const CellPosition& cell) = 0;
    virtual void ClearTiles(std::string_view layer) = 0;
    // The tiles of a layer ordered by cell position.
    virtual std::vector<std::pair<CellPosition, std::string>> Tiles(std::string_view layer) const = 0;

    // Hidden layers keep their tiles; they are not drawn. Layers start visible.
    virtual void ShowLayer(std::string_view layer) = 0;
    virtual void HideLayer(std::string_view layer) = 0;
    virtual bool IsLayerVisible(std::string_view layer) const = 0;
    virtual bool HasLayer(std::string_view layer) const = 0;
    // In the order the layers were created (the drawing order, bottom first).
    virtual std::vector<std::string> LayerNames() const = 0;
};

} // namespace Hearthly::Platform
