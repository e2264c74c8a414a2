/*
 * Declares an in-memory tile map whose layers each hold a name, a visibility flag and a sparse set
 * of tiles keyed by cell. Cell size and origin are fixed at construction and used only for
 * converting positions. Visibility does not affect tile queries or bounds.
 */
#pragma once

#include "Platform/ITileMap.h"

#include <map>

namespace Hearthly::Platform
{

class TileMap final : public ITileMap
{
public:
    // A cell size that is not a positive number is taken as 1.
    explicit TileMap(float cellSize = 1.0f, Vector2 origin = {});

    float CellSize() const override { return _cellSize; }
    Vector2 Origin() const override { return _origin; }
    Vector3 CellToWorld(const CellPosition& cell) const override;
    CellPosition WorldToCell(const Vector3& world) const override;

    std::optional<CellBounds> Bounds(std::string_view layer) const override;
    std::optional<CellBounds> Bounds() const override;

    std::optional<std::string> GetTile(std::string_view layer, const CellPosition& cell) const override;
    bool HasTile(std::string_view layer, const CellPosition& cell) const override;
    void SetTile(std::string_view layer, const CellPosition& cell, std::string_view tile) override;
    void ClearTile(std::string_view layer, const CellPosition& cell) override;
    void ClearTiles(std::string_view layer) override;
    std::vector<std::pair<CellPosition, std::string>> Tiles(std::string_view layer) const override;

    void ShowLayer(std::string_view layer) override;
    void HideLayer(std::string_view layer) override;
    bool IsLayerVisible(std::string_view layer) const override;
    bool HasLayer(std::string_view layer) const override;
    std::vector<std::string> LayerNames() const override;

    // Creates an empty, visible layer (nothing when it exists).
    void AddLayer(std::string_view layer);

private:
    struct Layer
    {
        std::string name;
        bool visible = true;
        // Holds only cells that were set. Being ordered by cell, it makes Tiles return them in
        // that order.
        std::map<CellPosition, std::string> tiles;
    };

    // Null when there is no such layer. The pointer is valid until a layer is added.
    const Layer* Find(std::string_view name) const;
    Layer& FindOrAdd(std::string_view name);
    static void Extend(std::optional<CellBounds>& bounds, const Layer& layer);

    float _cellSize;
    Vector2 _origin;
    // Kept in order of creation, which is the order LayerNames reports.
    std::vector<Layer> _layers;
};

} // namespace Hearthly::Platform
