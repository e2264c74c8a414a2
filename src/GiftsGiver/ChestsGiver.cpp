#include "GiftsGiver/ChestsGiver.h"

#include "Config/ILevelupRewardsConfig.h"
#include "GameModel/CellHelper.h"
#include "GameModel/CellItemFactory.h"
#include "GameModel/Grid.h"
#include "GameModel/IMergable.h"
#include "Platform/IRandom.h"
#include "PlayerInfo/IPlayerInfo.h"

namespace Hearthly::Merge
{

ChestsGiver::ChestsGiver(IPlayerInfo& playerInfo, Grid& grid, CellItemFactory& cellItemsFactory,
                         const Config::ILevelupRewardsConfig& levelupRewards, Platform::IRandom& random)
    : _playerInfo(playerInfo), _grid(grid), _cellItemsFactory(cellItemsFactory), _levelupRewards(levelupRewards),
      _random(random), _playerLevel(playerInfo.PlayerLevel())
{
    _subscriptions += _playerInfo.LevelupAccepted().Subscribe([this] { PlayerInfo_LevelupAccepted(); });
}

ChestsGiver::~ChestsGiver()
{
    Dispose();
}

void ChestsGiver::Dispose()
{
    _subscriptions.Clear();
}

ItemId ChestsGiver::RandomChest(int32_t draw)
{
    switch (draw)
    {
    case 1: return ItemId::ChestStone;
    case 2: return ItemId::Jug;
    case 3: return ItemId::SeedsBag;
    default: return ItemId::ChestWood;
    }
}

void ChestsGiver::PlayerInfo_LevelupAccepted()
{
    const int32_t level = _playerInfo.PlayerLevel();
    // An acceptance always raises the level; a level set by a restore raises no acceptance, and one
    // that did not rise gives nothing.
    if (level <= _playerLevel)
    {
        _playerLevel = level;
        return;
    }
    _playerLevel = level;
    // The rewards of the level just left fly to the first free cells one after the other (the
    // popup made sure there is room for them): those cells are theirs.
    int32_t freeCellsToSkip = 0;
    if (level >= 1)
    {
        for (const Config::TaskResource& reward : _levelupRewards.GetRewards(level - 1))
        {
            freeCellsToSkip += reward.Count > 0 ? reward.Count : 0;
        }
    }
    GiveChest(RandomChest(_random.Range(0, 4)), freeCellsToSkip);
    GiveChest(ItemId::ChestGold, freeCellsToSkip);
    GiveChest(ItemId::ChestEnergy, freeCellsToSkip);
}

void ChestsGiver::GiveChest(ItemId kind, int32_t& freeCellsToSkip)
{
    Cell* target = nullptr;
    int32_t skipped = 0;
    for (const auto& cell : _grid.Cells())
    {
        if (CellHelper::IsOpen(*cell) && cell->IsEmpty() && !cell->IsBusy())
        {
            if (skipped < freeCellsToSkip)
            {
                ++skipped;
                continue;
            }
            target = cell.get();
            break;
        }
    }
    if (target == nullptr)
    {
        return;
    }
    auto item = _cellItemsFactory.Create();
    item->Init(kind);
    item->MakeMergable()->SetLevel(1);
    item->MakeDraggable();
    item->ConvertToChest();
    _grid.SetCellItem(target->Position(), item);
    item->InvokeCreationCompleted();
}

} // namespace Hearthly::Merge
