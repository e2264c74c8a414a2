/*
 * Turns four tile layers into cells and items on the grid. FillTileMap copies a level's layers
 * into a tile map under the same layer names that LoadFromGrid reads. LoadFromGrid walks the level
 * layer, makes or reuses a cell for each tile, sets its opening level, and passes an interactive
 * tile to ImportItems. That method compares the tile name with the configured sprites, builds
 * items, and leaves PlaceOnBoard to choose between the item itself and a lock marker holding it.
 * The cell has to exist before its items are placed, because PlaceOnBoard locks it through the
 * grid.
 */
#include "GameController/LevelImporter.h"

#include "Config/IChestsConfig.h"
#include "Config/IConfig.h"
#include "Config/LevelMap.h"
#include "GameModel/Cell.h"
#include "GameModel/CellItem.h"
#include "GameModel/CellItemFactory.h"
#include "GameModel/Grid.h"
#include "GameModel/ICellLocker.h"
#include "GameModel/IMergable.h"
#include "Platform/TileMap.h"

#include <cstdint>

namespace Hearthly::Merge
{

namespace
{

constexpr std::string_view LevelLayer = Config::LevelMap::LevelLayerName;
constexpr std::string_view InteractiveLayer = Config::LevelMap::InteractiveLayerName;
constexpr std::string_view LockedLayer = Config::LevelMap::LockedLayerName;
constexpr std::string_view CloudsLayer = Config::LevelMap::CloudsLayerName;

// Among collectable resources, these kinds also become mergable products; the others are only
// draggable and storable.
bool IsMergableProductKind(ItemId id)
{
    return id == ItemId::Apple || id == ItemId::Corn || id == ItemId::Wheat || id == ItemId::Fish ||
           id == ItemId::Milk || id == ItemId::Egg;
}

// Applies to items from merge chains: these kinds get the collectable attribute on top of the
// mergable one.
bool IsCollectableKind(ItemId id)
{
    return id == ItemId::Coin || id == ItemId::Gem || id == ItemId::StarXp || id == ItemId::EnergyBall;
}

} // namespace

LevelImporter::LevelImporter(Grid& grid, CellItemFactory& cellItemsFactory, const Config::IConfig& config,
                             const Config::IChestsConfig& chestsConfig)
    : _grid(grid), _cellItemsFactory(cellItemsFactory), _config(config), _chestsConfig(chestsConfig)
{
}

void LevelImporter::FillTileMap(const Config::LevelMap& level, Platform::TileMap& tileMap)
{
    const std::pair<std::string_view, const Config::LevelMap::Layer*> layers[] = {
        {LevelLayer, &level.Level},
        {InteractiveLayer, &level.Interactive},
        {LockedLayer, &level.Locked},
        {CloudsLayer, &level.Clouds},
    };
    for (const auto& [name, layer] : layers)
    {
        // Added before its tiles, and even when the level has none for it, so all four layers
        // exist in the map.
        tileMap.AddLayer(name);
        for (const auto& [position, tile] : *layer)
        {
            tileMap.SetTile(name, position, tile);
        }
    }
}

void LevelImporter::LoadFromGrid(const Platform::ITileMap& tileMap,
                                 const std::vector<std::string>& cloudLevelTiles)
{
    const auto bounds = tileMap.Bounds(LevelLayer);
    if (!bounds)
    {
        return;
    }
    // Both ends are included: bounds from -1 to 1 visit three columns.
    for (int x = bounds->min.x; x <= bounds->max.x; ++x)
    {
        for (int y = bounds->min.y; y <= bounds->max.y; ++y)
        {
            const Platform::CellPosition position{x, y, 0};
            // The box can have holes. Without a level tile no cell is made, and cloud, interactive
            // or locked tiles at that position are ignored.
            if (!tileMap.HasTile(LevelLayer, position))
            {
                continue;
            }
            Cell* cell = _grid.GetCell(position);
            if (cell == nullptr)
            {
                cell = _grid.AddCell(position);
            }
            if (const auto cloud = tileMap.GetTile(CloudsLayer, position))
            {
                // A match at index 2 gives opening level 3. The scan does not stop at a match, so
                // the last of several equal names decides, and an unlisted cloud tile leaves the
                // cell's level as it was.
                for (size_t k = 0; k < cloudLevelTiles.size(); ++k)
                {
                    if (cloudLevelTiles[k] == *cloud)
                    {
                        cell->SetOpenLevel(static_cast<int32_t>(k) + 1);
                    }
                }
            }
            const auto interactive = tileMap.GetTile(InteractiveLayer, position);
            if (!interactive)
            {
                if (tileMap.HasTile(LockedLayer, position))
                {
                    cell->Lock();
                    // The marker gets its lock attribute even without an item to keep, so the
                    // cell can still be bought.
                    _grid.SetCellItem(position, CreateLockMarker(nullptr));
                }
                continue;
            }
            ImportItems(tileMap, position, *interactive);
        }
    }
}

void LevelImporter::ImportItems(const Platform::ITileMap& tileMap, const Platform::CellPosition& position,
                                const std::string& tile)
{
    // The tile is compared with all five tables, with no stop between them, so a sprite name found
    // in two tables makes an item from each, placed in table order.
    for (const auto& resource : _config.CollectableResourcesConfig())
    {
        if (resource.Sprite != tile)
        {
            continue;
        }
        auto item = _cellItemsFactory.Create();
        item->Init(resource.Id);
        item->MakeDraggable();
        item->MakeStorehouseItem();
        if (IsMergableProductKind(resource.Id))
        {
            item->MakeMergableProduct();
        }
        PlaceOnBoard(tileMap, position, item);
    }

    for (const auto& chain : _config.MergableItemsConfig())
    {
        for (size_t k = 0; k < chain.Levels.size(); ++k)
        {
            if (chain.Levels[k] != tile)
            {
                continue;
            }
            auto item = _cellItemsFactory.Create();
            item->Init(chain.Id);
            // Levels start at 1 while the list starts at 0: a tile matching Levels[2] becomes a
            // level 3 item.
            item->MakeMergable()->SetLevel(static_cast<int32_t>(k) + 1);
            item->MakeDraggable();
            if (IsCollectableKind(chain.Id))
            {
                item->MakeCollectableResource();
            }
            item->MakeStorehouseItem();
            if (chain.Id == ItemId::MagicFlower)
            {
                item->ConvertToMagicFlower();
            }
            // Comes after the last attribute is added and before the item reaches the board.
            item->InvokeCreationCompleted();
            PlaceOnBoard(tileMap, position, item);
            break; // only the first matching level of a chain
        }
    }

    for (const auto& obstacle : _config.Obstacles())
    {
        if (obstacle.Sprite != tile)
        {
            continue;
        }
        auto item = _cellItemsFactory.Create();
        item->Init(obstacle.Id);
        // Obstacles get no draggable, mergable or storehouse attribute here, and the first
        // configured match ends the search.
        item->MakeDestroyable();
        item->InvokeCreationCompleted();
        PlaceOnBoard(tileMap, position, item);
        break;
    }

    for (const auto& chest : _chestsConfig.Chests())
    {
        for (size_t k = 0; k < chest.Grades.size(); ++k)
        {
            if (chest.Grades[k].Sprite != tile)
            {
                continue;
            }
            auto item = _cellItemsFactory.Create();
            item->Init(chest.Id);
            item->ConvertToChest();
            item->MakeDraggable();
            item->MakeMergable()->SetLevel(static_cast<int32_t>(k) + 1);
            item->InvokeCreationCompleted();
            PlaceOnBoard(tileMap, position, item);
        }
    }

    for (const auto& character : _config.CharacterSprites())
    {
        // An entry without a tile is skipped, so it can never match a tile name.
        if (character.CharacterTile.empty() || character.CharacterTile != tile)
        {
            continue;
        }
        auto item = _cellItemsFactory.Create();
        item->Init(character.CharacterId);
        item->MakeCharacter();
        PlaceOnBoard(tileMap, position, item);
    }
}

void LevelImporter::PlaceOnBoard(const Platform::ITileMap& tileMap, const Platform::CellPosition& position,
                                 const std::shared_ptr<CellItem>& item)
{
    // An unlocked position receives the item directly; otherwise the grid is given only the
    // marker, and the item is kept inside it.
    if (!tileMap.HasTile(LockedLayer, position))
    {
        _grid.SetCellItem(position, item);
        return;
    }
    if (Cell* cell = _grid.GetCell(position))
    {
        cell->Lock();
    }
    _grid.SetCellItem(position, CreateLockMarker(item));
}

std::shared_ptr<CellItem> LevelImporter::CreateLockMarker(std::shared_ptr<CellItem> keptItem)
{
    auto marker = _cellItemsFactory.Create();
    marker->Init(ItemId::LockedCellMarker);
    // keptItem is null for a locked cell without an item. It is moved into the locker before the
    // marker's creation is reported as completed.
    marker->MakeCellLocker()->SetLockedCellItem(std::move(keptItem));
    marker->InvokeCreationCompleted();
    return marker;
}

} // namespace Hearthly::Merge
