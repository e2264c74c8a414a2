/*
 * Keeps item texts in a plain list that is searched from the front for each lookup; returned
 * entries point into it, so changing the list can invalidate them.
 */
#pragma once

#include "Config/IItemsInfoConfig.h"
#include "Config/ItemLevelInfo.h"

#include <vector>

namespace Hearthly::Merge::Config
{

class ItemsInfoConfig : public IItemsInfoConfig
{
public:
    std::vector<ItemLevelInfo> _itemsInfoList;

    const ItemInfo* GetItemInfo(ItemId itemId, int32_t level) const override;
    const std::string& GetItemInfoKey(ItemId itemId) const override;

private:
    const ItemLevelInfo* Find(ItemId itemId) const;
};

} // namespace Hearthly::Merge::Config
