#include "SellingItemsSystem/SellingItemsSystem.h"

#include "GameModel/Cell.h"
#include "GameModel/Grid.h"
#include "GameModel/ICellItem.h"
#include "PlayerInfo/IPlayerInfo.h"
#include "Platform/Format.h"
#include "Platform/ILog.h"

namespace Hearthly::Merge
{

SellingItemsSystem::SellingItemsSystem(Grid& grid, IPlayerInfo& playerInfo, Platform::ILog& log)
    : _grid(grid), _playerInfo(playerInfo), _log(log)
{
}

void SellingItemsSystem::SellItem(const std::shared_ptr<ICellItem>& cellItem, int32_t price)
{
    if (cellItem == nullptr)
    {
        _log.Error("Can not sell an empty item");
        return;
    }
    // Paying for an item that is not on the board would make coins out of nothing.
    Cell* cell = _grid.GetCell(*cellItem);
    if (cell == nullptr)
    {
        _log.Error(Platform::Format("Can not sell {0}: it is not on the board", ItemIdToName(cellItem->Id())));
        return;
    }
    const auto position = cell->Position();
    _itemSold.Raise(cellItem);
    _playerInfo.AddCoins(price);
    // A listener may have put something else there meanwhile; never wipe another item.
    Cell* now = _grid.GetCell(position);
    if (now != nullptr && (now->CellItem() == nullptr || now->CellItem() == cellItem))
    {
        _grid.ClearCell(position);
    }
}

} // namespace Hearthly::Merge
