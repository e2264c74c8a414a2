#pragma once

#include "Config/ItemInfo.h"
#include "Core/ItemId.h"

#include <string>
#include <vector>

namespace Hearthly::Merge::Config
{

struct ItemLevelInfo
{
    ItemId Id = ItemId::Log;
    // Term key of the kind's name.
    std::string ItemInfoKey;
    // One per level; level 1 first.
    std::vector<ItemInfo> Levels;
};

} // namespace Hearthly::Merge::Config
