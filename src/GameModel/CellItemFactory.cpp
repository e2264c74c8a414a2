/*
 * Creates items and fits them with the attributes of their kind. Create announces the bare item
 * through ItemCreated, then CreateCellItem sets the kind, adds attributes in a fixed order and
 * raises CreationCompleted last.
 */
#include "GameModel/CellItemFactory.h"

#include "GameModel/Mergable.h"

namespace Hearthly::Merge
{

namespace
{

bool InRange(ItemId id, int32_t first, int32_t last)
{
    auto value = static_cast<int32_t>(id);
    return value >= first && value <= last;
}

} // namespace

CellItemFactory::CellItemFactory(GameModelFactories& factories, Grid& grid, const Config::IChestsConfig& chestsConfig,
                                 const Config::IConfig& gameConfig, Platform::ILog& log)
    : _factories(factories), _grid(grid), _chestsConfig(chestsConfig), _gameConfig(gameConfig), _log(log)
{
}

std::shared_ptr<CellItem> CellItemFactory::Create()
{
    auto item = std::make_shared<CellItem>(_factories, _grid, _chestsConfig, _gameConfig, _log);
    // Listeners get the item before its kind and attributes are set; they can subscribe to its
    // events here and see the later steps.
    ItemCreated.Raise(item);
    return item;
}

std::shared_ptr<CellItem> CellItemFactory::CreateCellItem(ItemId id, int32_t level)
{
    auto item = Create();
    // Set directly, as Init(id) would already add a MergableProduct for products.
    item->_id = id;
    if (InRange(id, 8, 16))
    {
        item->MakeDestroyable();
    }
    else if (id == ItemId::Coin || id == ItemId::Gem || id == ItemId::StarXp || id == ItemId::EnergyBall)
    {
        item->MakeCollectableResource();
        item->MakeMergable()->SetLevel(level);
        item->MakeDraggable();
        item->MakeStorehouseItem();
    }
    else if (InRange(id, 17, 21) || id == ItemId::ChestEnergy)
    {
        item->MakeMergable()->SetLevel(level);
        // The chest brings its storehouse attribute; the draggable goes between them below.
        item->ConvertToChest();
        item->MakeDraggable();
        // ConvertToChest already made one; remaking it moves it to the end, giving Mergable,
        // Chest, Draggable, StorehouseItem.
        item->MakeStorehouseItem();
    }
    else if (InRange(id, 26, 28))
    {
        item->MakeDraggable();
        item->MakeStorehouseItem();
    }
    else if (InRange(id, 29, 31))
    {
        item->MakeMergableProduct();
        item->MakeDraggable();
        item->MakeStorehouseItem();
    }
    else
    {
        item->MakeMergable()->SetLevel(level);
        item->MakeDraggable();
        item->MakeStorehouseItem();
    }
    item->InvokeCreationCompleted();
    return item;
}

} // namespace Hearthly::Merge
