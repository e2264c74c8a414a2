#pragma once

#include "Platform/Event.h"

#include <cstdint>
#include <memory>

namespace Hearthly::Merge
{

class ICellItem;

class ISellingItemsSystem
{
public:
    virtual ~ISellingItemsSystem() = default;
    // Raises ItemSold (the item still on its cell), adds the coins, then clears the item's cell.
    virtual void SellItem(const std::shared_ptr<ICellItem>& cellItem, int32_t price) = 0;
    virtual Platform::Event<std::shared_ptr<ICellItem>>& ItemSold() = 0;
};

} // namespace Hearthly::Merge
