#pragma once

#include "Platform/CellPosition.h"
#include "Platform/Event.h"
#include "Platform/IRenderer.h"
#include "Platform/Vector.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Hearthly::Platform
{
class ICamera;
class ITileMap;
} // namespace Hearthly::Platform

namespace Hearthly::Merge
{

class CharacterView;
class FlightView;
class Grid;
class ItemViewPool;

// Draws the board's world every frame, bottom first: the cells' ground (the level layer in a
// checker of two greens, locked cells darker), the reserved-cell markers, the selection frame, the
// characters, the item views with their attachments, the fog over cells not open yet (under the
// scene's cloud of the level that opens them, or that level's number) and, when given some, items
// in flight. The game draws its flights over the interface instead (GameScene::DrawFlights); the
// drag image belongs to the interface.
// Once warm it allocates nothing per frame.
class WorldRenderer
{
public:
    // Where each layer's tiles are read. The level layer also gives the cells' geometry.
    struct Layers
    {
        std::string Level = "level";
        // Reserved-cell markers (the clouds map, reused once the board is imported).
        std::string Reserved = "clouds";
        std::string Selection = "selection";
    };

    static constexpr Platform::Color LightGreen{176, 214, 128, 255};
    static constexpr Platform::Color DarkGreen{156, 198, 110, 255};
    // Multiplied into the ground sprite of every other cell.
    static constexpr Platform::Color CheckerTint{226, 236, 218, 255};
    static constexpr Platform::Color LockedShade{60, 40, 20, 70};
    static constexpr Platform::Color Fog{236, 240, 246, 232};

    WorldRenderer(Platform::IRenderer& renderer, const Platform::ICamera& camera,
                  const Platform::ITileMap& tileMap, Grid& grid, ItemViewPool& views);
    WorldRenderer(Platform::IRenderer& renderer, const Platform::ICamera& camera,
                  const Platform::ITileMap& tileMap, Grid& grid, ItemViewPool& views, Layers layers);
    WorldRenderer(const WorldRenderer&) = delete;
    WorldRenderer& operator=(const WorldRenderer&) = delete;

    // Read the selection or reserved-cell layer from another tile map (same cell geometry).
    void SetSelectionLayer(const Platform::ITileMap& map, std::string layer);
    void SetReservedLayer(const Platform::ITileMap& map, std::string layer);
    // Flights drawn with the world, under the interface (none unless set).
    void SetFlights(const std::vector<FlightView*>* flights) { _flights = flights; }
    void SetCharacters(std::vector<const CharacterView*> characters) { _characters = std::move(characters); }
    // The scene's cloud tiles: entry k is drawn over cells that open at level k + 1.
    void SetCloudLevelTiles(std::vector<std::string> tiles) { _cloudLevelTiles = std::move(tiles); }

    // Draws into the current frame (the caller begins, clears and ends it).
    void Draw();

    // What the last Draw drew, for tests and benchmarks.
    size_t DrawnCells() const { return _drawnCells; }
    size_t DrawnViews() const { return _drawnViews; }

private:
    struct LayerSource
    {
        const Platform::ITileMap* Map;
        std::string Name;
    };

    // What the cached ground picture was drawn from: another camera, board or set of locks needs a
    // new picture.
    struct GroundKey
    {
        float X = 0;
        float Y = 0;
        float Size = 0;
        int Width = -1;
        int Height = -1;
        float CellSize = 0;
        uint64_t Generation = 0;
        uint64_t Locks = 0;
        friend bool operator==(const GroundKey&, const GroundKey&) = default;
    };
    // The renderer's layer that holds the ground.
    static constexpr int GroundLayer = 0;

    GroundKey CurrentGroundKey() const;
    void DrawGround();
    void RefreshGround();
    bool GroundIsStale() const;
    Platform::RectF CellRect(const Platform::Vector3& centre) const;
    bool IsOnScreen(const Platform::RectF& rect) const;
    void DrawOverlayLayer(const LayerSource& layer, bool selection);
    void DrawViews();
    void DrawFog();

    Platform::IRenderer& _renderer;
    const Platform::ICamera& _camera;
    const Platform::ITileMap& _tileMap;
    Grid& _grid;
    ItemViewPool& _views;
    std::string _levelLayer;
    LayerSource _reserved;
    LayerSource _selection;
    const std::vector<FlightView*>* _flights = nullptr;
    std::vector<const CharacterView*> _characters;
    std::vector<std::string> _cloudLevelTiles;

    // The level layer's sprite of every grid cell, in grid order; the level layer does not change
    // in play, so it is read again only when the board is rebuilt.
    struct Ground
    {
        Platform::CellPosition Position;
        std::string Sprite;
        Platform::Vector3 Centre;
    };
    std::vector<Ground> _ground;
    bool _groundDirty = true;
    uint64_t _groundGeneration = 0;
    GroundKey _groundKey;
    Platform::Subscriptions _subscriptions;

    // Per frame.
    float _pixelsPerUnit = 1.0f;
    float _cellSize = 1.0f;
    size_t _drawnCells = 0;
    size_t _drawnViews = 0;
};

} // namespace Hearthly::Merge
