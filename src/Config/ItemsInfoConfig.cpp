/*
 * Looks up the texts of an item kind: both getters go through Find, then take either one level's
 * entry or the name key.
 */
#include "Config/ItemsInfoConfig.h"

namespace Hearthly::Merge::Config
{

const ItemLevelInfo* ItemsInfoConfig::Find(ItemId itemId) const
{
    for (const auto& info : _itemsInfoList)
    {
        if (info.Id == itemId)
        {
            return &info;
        }
    }
    return nullptr;
}

const ItemInfo* ItemsInfoConfig::GetItemInfo(ItemId itemId, int32_t level) const
{
    const ItemLevelInfo* info = Find(itemId);
    if (info == nullptr)
    {
        return nullptr;
    }
    if (level == 0)
    {
        level = 1;
    }
    // A negative level has no entry either (it would index before the list).
    if (level < 0 || static_cast<std::size_t>(level) > info->Levels.size())
    {
        return nullptr;
    }
    // With three entries, level 3 reads index 2, while level 4 has already returned nullptr.
    return &info->Levels[static_cast<std::size_t>(level) - 1];
}

const std::string& ItemsInfoConfig::GetItemInfoKey(ItemId itemId) const
{
    // Static because the method returns a reference, which must stay valid after the call when no
    // record matches.
    static const std::string none;
    const ItemLevelInfo* info = Find(itemId);
    return info != nullptr ? info->ItemInfoKey : none;
}

} // namespace Hearthly::Merge::Config
