/*
 * Stores named layers of tiles on a square grid and converts between cells and world positions.
 * Layers are found by a linear search on their name. Setting a tile, showing, hiding or adding a
 * layer creates it when missing, while queries and clearing never do. Bounds are computed from the
 * tiles on each call, so there is no cached extent to keep in step.
 */
#include "Platform/TileMap.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Hearthly::Platform
{

namespace
{

// Rounds down, not towards zero, so -0.5 falls in cell -1 instead of sharing cell 0 with 0.5.
int FloorToCell(double value)
{
    const double floored = std::floor(value);
    // Casting a double outside the int range is undefined, so both ends are clamped. The negated
    // comparison is also true for NaN, which therefore gives the lowest int.
    if (!(floored > std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (!(floored < std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(floored);
}

} // namespace

// Infinity and NaN fall back to 1 as well, so WorldToCell always divides by a positive finite
// size.
TileMap::TileMap(float cellSize, Vector2 origin)
    : _cellSize(cellSize > 0 && std::isfinite(cellSize) ? cellSize : 1.0f), _origin(origin)
{
}

// Gives the centre of the cell: with size 2 and origin 0, cell 3 maps to (3 + 0.5) * 2 = 7. The
// cell's z is ignored.
Vector3 TileMap::CellToWorld(const CellPosition& cell) const
{
    return {static_cast<float>(_origin.x + (cell.x + 0.5) * _cellSize),
            static_cast<float>(_origin.y + (cell.y + 0.5) * _cellSize), 0.0f};
}

CellPosition TileMap::WorldToCell(const Vector3& world) const
{
    // NaN input (a broken pointer event) maps to the lowest cell, which no board has.
    return {FloorToCell((double{world.x} - _origin.x) / _cellSize),
            FloorToCell((double{world.y} - _origin.y) / _cellSize), 0};
}

const TileMap::Layer* TileMap::Find(std::string_view name) const
{
    for (const Layer& layer : _layers)
        if (layer.name == name)
            return &layer;
    return nullptr;
}

TileMap::Layer& TileMap::FindOrAdd(std::string_view name)
{
    for (Layer& layer : _layers)
        if (layer.name == name)
            return layer;
    // Adding may move the layers in memory, so references and pointers obtained earlier must not
    // be used afterwards.
    _layers.push_back(Layer{std::string(name), true, {}});
    return _layers.back();
}

// Grows the box to cover the layer, both corners included. Cells (1, 5) and (3, 2) give min (1, 2)
// and max (3, 5), neither of which needs to hold a tile. An empty layer leaves bounds as it was.
void TileMap::Extend(std::optional<CellBounds>& bounds, const Layer& layer)
{
    for (const auto& [cell, tile] : layer.tiles)
    {
        if (!bounds)
        {
            bounds = CellBounds{cell, cell};
            continue;
        }
        bounds->min = {std::min(bounds->min.x, cell.x), std::min(bounds->min.y, cell.y),
                       std::min(bounds->min.z, cell.z)};
        bounds->max = {std::max(bounds->max.x, cell.x), std::max(bounds->max.y, cell.y),
                       std::max(bounds->max.z, cell.z)};
    }
}

std::optional<CellBounds> TileMap::Bounds(std::string_view layer) const
{
    std::optional<CellBounds> bounds;
    if (const Layer* found = Find(layer))
        Extend(bounds, *found);
    return bounds;
}

std::optional<CellBounds> TileMap::Bounds() const
{
    std::optional<CellBounds> bounds;
    for (const Layer& layer : _layers)
        Extend(bounds, layer);
    return bounds;
}

std::optional<std::string> TileMap::GetTile(std::string_view layer, const CellPosition& cell) const
{
    const Layer* found = Find(layer);
    if (found == nullptr)
        return std::nullopt;
    auto tile = found->tiles.find(cell);
    if (tile == found->tiles.end())
        return std::nullopt;
    return tile->second;
}

bool TileMap::HasTile(std::string_view layer, const CellPosition& cell) const
{
    const Layer* found = Find(layer);
    return found != nullptr && found->tiles.contains(cell);
}

void TileMap::SetTile(std::string_view layer, const CellPosition& cell, std::string_view tile)
{
    FindOrAdd(layer).tiles.insert_or_assign(cell, std::string(tile));
}

void TileMap::ClearTile(std::string_view layer, const CellPosition& cell)
{
    for (Layer& found : _layers)
        if (found.name == layer)
            found.tiles.erase(cell);
}

void TileMap::ClearTiles(std::string_view layer)
{
    for (Layer& found : _layers)
        if (found.name == layer)
            found.tiles.clear();
}

std::vector<std::pair<CellPosition, std::string>> TileMap::Tiles(std::string_view layer) const
{
    const Layer* found = Find(layer);
    if (found == nullptr)
        return {};
    return {found->tiles.begin(), found->tiles.end()};
}

void TileMap::ShowLayer(std::string_view layer)
{
    FindOrAdd(layer).visible = true;
}

// Hiding an unknown layer creates it hidden, and tiles set on it later stay hidden until
// ShowLayer.
void TileMap::HideLayer(std::string_view layer)
{
    FindOrAdd(layer).visible = false;
}

bool TileMap::IsLayerVisible(std::string_view layer) const
{
    const Layer* found = Find(layer);
    return found != nullptr && found->visible;
}

bool TileMap::HasLayer(std::string_view layer) const
{
    return Find(layer) != nullptr;
}

std::vector<std::string> TileMap::LayerNames() const
{
    std::vector<std::string> names;
    names.reserve(_layers.size());
    for (const Layer& layer : _layers)
        names.push_back(layer.name);
    return names;
}

void TileMap::AddLayer(std::string_view layer)
{
    FindOrAdd(layer);
}

} // namespace Hearthly::Platform
