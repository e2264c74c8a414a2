#pragma once

#include "GameModel/CellItemFactory.h"
#include "GameModel/CellLocker.h"
#include "GameModel/Character.h"
#include "GameModel/Chest.h"
#include "GameModel/CollectableResource.h"
#include "GameModel/Destroyable.h"
#include "GameModel/Draggable.h"
#include "GameModel/MagicFlowerAttribute.h"
#include "GameModel/Mergable.h"
#include "GameModel/MergableProduct.h"
#include "GameModel/PotAttribute.h"
#include "GameModel/StorehouseItem.h"
#include "GameModel/UnlockingCells.h"
#include "GameModel/Workshop.h"

namespace Hearthly::Platform
{
class IClock;
class ILocalisation;
class IRandom;
class Scheduler;
} // namespace Hearthly::Platform

namespace Hearthly::Merge
{

class IGameMessages;
class PlayerStats;

// Every factory of the board model, created once by the composition root, and the services the
// items and attributes they make work with. Subscribe to the creation events here
// (CellItems.ItemCreated, Workshops.WorkshopCreated, ...).
//
// Wiring: create the grid, then this bundle, then grid.SetCellItemsFactory(bundle.CellItems). Items
// keep references to the bundle and its services: clear the grid (and drop every other item) before
// the bundle goes.
class GameModelFactories
{
public:
    GameModelFactories(Grid& grid, const Config::IConfig& config, const Config::IChestsConfig& chestsConfig,
                       PlayerStats& playerStats, IGameMessages& gameMessages,
                       const Platform::ILocalisation& localisation, Platform::Scheduler& scheduler,
                       const Platform::IClock& clock, Platform::IRandom& random, Platform::ILog& log);
    GameModelFactories(const GameModelFactories&) = delete;
    GameModelFactories& operator=(const GameModelFactories&) = delete;

    Grid& GetGrid() const { return _grid; }
    const Config::IConfig& GameConfig() const { return _config; }
    const Config::IChestsConfig& ChestsConfig() const { return _chestsConfig; }
    Merge::PlayerStats& Stats() const { return _playerStats; }
    IGameMessages& GameMessages() const { return _gameMessages; }
    const Platform::ILocalisation& Localisation() const { return _localisation; }
    Platform::Scheduler& Loop() const { return _scheduler; }
    const Platform::IClock& Clock() const { return _clock; }
    Platform::IRandom& Random() const { return _random; }
    Platform::ILog& Log() const { return _log; }
    // The cells magic flowers are unlocking right now, shared by every flower.
    Merge::UnlockingCells& CellsBeingUnlocked() { return _unlockingCells; }

private:
    Grid& _grid;
    const Config::IConfig& _config;
    const Config::IChestsConfig& _chestsConfig;
    PlayerStats& _playerStats;
    IGameMessages& _gameMessages;
    const Platform::ILocalisation& _localisation;
    Platform::Scheduler& _scheduler;
    const Platform::IClock& _clock;
    Platform::IRandom& _random;
    Platform::ILog& _log;
    Merge::UnlockingCells _unlockingCells;

public:
    CellItemFactory CellItems;
    PotAttribute::Factory Pots;
    Mergable::Factory Mergables;
    Character::Factory Characters;
    MergableProduct::Factory MergableProducts;
    Workshop::Factory Workshops;
    CollectableResource::Factory CollectableResources;
    Chest::Factory Chests;
    Destroyable::Factory Destroyables;
    Draggable::Factory Draggables;
    MagicFlowerAttribute::Factory MagicFlowers;
    StorehouseItem::Factory StorehouseItems;
    CellLocker::Factory CellLockers;
};

} // namespace Hearthly::Merge
