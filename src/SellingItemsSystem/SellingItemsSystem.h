#pragma once

#include "SellingItemsSystem/ISellingItemsSystem.h"

namespace Hearthly::Platform
{
class ILog;
}

namespace Hearthly::Merge
{

class Grid;
class IPlayerInfo;

// Sells a board item for the price the caller found in the prices configuration.
class SellingItemsSystem final : public ISellingItemsSystem
{
public:
    SellingItemsSystem(Grid& grid, IPlayerInfo& playerInfo, Platform::ILog& log);

    // An item that stands on no cell of the board is refused with an error line: nothing is paid.
    void SellItem(const std::shared_ptr<ICellItem>& cellItem, int32_t price) override;
    Platform::Event<std::shared_ptr<ICellItem>>& ItemSold() override { return _itemSold; }

private:
    Grid& _grid;
    IPlayerInfo& _playerInfo;
    Platform::ILog& _log;
    Platform::Event<std::shared_ptr<ICellItem>> _itemSold;
};

} // namespace Hearthly::Merge
