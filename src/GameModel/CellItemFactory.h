#pragma once

#include "GameModel/CellItem.h"
#include "Platform/Event.h"

#include <cstdint>
#include <memory>

namespace Hearthly::Merge
{

class GameModelFactories;

// The one place board items are created. Raises ItemCreated for every item it makes.
class CellItemFactory
{
public:
    CellItemFactory(GameModelFactories& factories, Grid& grid, const Config::IChestsConfig& chestsConfig,
                    const Config::IConfig& gameConfig, Platform::ILog& log);
    CellItemFactory(const CellItemFactory&) = delete;
    CellItemFactory& operator=(const CellItemFactory&) = delete;

    // A fresh item without attributes.
    std::shared_ptr<CellItem> Create();
    // A fresh item with the standard attributes of its kind, CreationCompleted already raised; not
    // yet on a cell.
    std::shared_ptr<CellItem> CreateCellItem(ItemId id, int32_t level);

    Platform::Event<std::shared_ptr<ICellItem>> ItemCreated;

private:
    GameModelFactories& _factories;
    Grid& _grid;
    const Config::IChestsConfig& _chestsConfig;
    const Config::IConfig& _gameConfig;
    Platform::ILog& _log;
};

} // namespace Hearthly::Merge
