#pragma once

#include "Config/ItemInfo.h"
#include "Core/ItemId.h"

#include <cstdint>
#include <string>

namespace Hearthly::Merge::Config
{

class IItemsInfoConfig
{
public:
    virtual ~IItemsInfoConfig() = default;
    // The level's entry of the kind's first record (a level of 0 counts as 1), or nullptr.
    virtual const ItemInfo* GetItemInfo(ItemId itemId, int32_t level) const = 0;
    // The name key of the kind's first record; empty for a kind without a record (the content
    // checker makes sure every kind shown has one).
    virtual const std::string& GetItemInfoKey(ItemId itemId) const = 0;
};

} // namespace Hearthly::Merge::Config
