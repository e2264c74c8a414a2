#pragma once

#include "Core/ItemId.h"
#include "GiftsGiver/IChestsGiver.h"
#include "Platform/Event.h"

#include <array>
#include <cstdint>

namespace Hearthly::Platform
{
class IRandom;
}

namespace Hearthly::Merge::Config
{
class ILevelupRewardsConfig;
}

namespace Hearthly::Merge
{

class CellItemFactory;
class Grid;
class IPlayerInfo;

// Every accepted level-up brings a random chest, a gold chest and an energy chest. They come on the
// acceptance itself, never from a level that is merely restored from a save, and they leave the
// first free cells to the level-up rewards that fly in at the same time: the chests take the free
// cells after those. Chests without a free cell are lost.
class ChestsGiver final : public IChestsGiver
{
  public:
    ChestsGiver(IPlayerInfo& playerInfo, Grid& grid, CellItemFactory& cellItemsFactory,
                const Config::ILevelupRewardsConfig& levelupRewards, Platform::IRandom& random);
    ~ChestsGiver() override;
    ChestsGiver(const ChestsGiver&) = delete;
    ChestsGiver& operator=(const ChestsGiver&) = delete;

    void Dispose();

    // The random chest for a draw of 0 to 3.
    static ItemId RandomChest(int32_t draw);

  private:
    void PlayerInfo_LevelupAccepted();
    void GiveChest(ItemId kind, int32_t& freeCellsToSkip);

    IPlayerInfo& _playerInfo;
    Grid& _grid;
    CellItemFactory& _cellItemsFactory;
    const Config::ILevelupRewardsConfig& _levelupRewards;
    Platform::IRandom& _random;
    int32_t _playerLevel;
    Platform::Subscriptions _subscriptions;
};

} // namespace Hearthly::Merge
