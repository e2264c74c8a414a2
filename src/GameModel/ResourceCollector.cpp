/*
 * Pays a collectable item's configured amount into the player's counters. Collect picks the value
 * table for the kind, then checks the attribute and the level, and only then changes anything: it
 * calls the attribute, adds the amount and removes the item from the grid. Each refusal returns
 * before the first change.
 */
#include "GameModel/ResourceCollector.h"

#include "Config/IValuesConfig.h"
#include "GameModel/Grid.h"
#include "GameModel/ICellItem.h"
#include "GameModel/ICollectableResource.h"
#include "GameModel/IMergable.h"
#include "Platform/Format.h"
#include "Platform/ILog.h"
#include "PlayerInfo/IPlayerInfo.h"

namespace Hearthly::Merge
{

ResourceCollector::ResourceCollector(IPlayerInfo& playerInfo, const Config::IValuesConfig& valuesConfig, Grid& grid,
                                     Platform::ILog& log)
    : _playerInfo(playerInfo), _valuesConfig(valuesConfig), _grid(grid), _log(log)
{
}

bool ResourceCollector::Collect(ICellItem& cellItem)
{
    const ItemId kind = cellItem.Id();
    const Config::LevelsValues* values = nullptr;
    switch (kind)
    {
    case ItemId::Coin: values = &_valuesConfig.CoinsValues(); break;
    case ItemId::Gem: values = &_valuesConfig.GemsValues(); break;
    case ItemId::StarXp: values = &_valuesConfig.XpValues(); break;
    case ItemId::EnergyBall: values = &_valuesConfig.EnergyValues(); break;
    default: return false;
    }
    auto collectable = cellItem.GetAttribute<ICollectableResource>();
    if (!collectable)
    {
        return false;
    }
    auto mergable = cellItem.GetAttribute<IMergable>();
    const int32_t level = mergable ? mergable->Level() : 0;
    // Levels count from 1 while the table counts from 0: level 3 reads Values[2]. An item without
    // a mergable attribute has level 0 here and is refused.
    if (level < 1 || level > static_cast<int32_t>(values->Values.size()))
    {
        // Better to leave the item on the board than to pay an arbitrary amount.
        _log.Error(Platform::Format("No value for {0} of level {1}", ItemIdToName(kind), level));
        return false;
    }
    const int32_t amount = values->Values[static_cast<size_t>(level - 1)];

    // Holds the item through the calls below; it is null when no shared_ptr owns the item, and
    // then the grid is left alone.
    auto keepAlive = cellItem.weak_from_this().lock();
    collectable->CollectToStats();
    switch (kind)
    {
    case ItemId::Coin: _playerInfo.AddCoins(amount); break;
    case ItemId::Gem: _playerInfo.AddGems(amount); break;
    case ItemId::StarXp: _playerInfo.AddXP(amount); break;
    default: _playerInfo.AddEnergy(static_cast<float>(amount)); break;
    }
    if (keepAlive)
    {
        _grid.RemoveItemFromGrid(keepAlive);
    }
    return true;
}

} // namespace Hearthly::Merge
