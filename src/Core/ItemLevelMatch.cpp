#include "Core/ItemLevelMatch.h"

#include <algorithm>

namespace Hearthly::Merge
{

bool ItemLevelMatch::Matches(ItemId itemId, int32_t itemLevel, ItemId requiredId, int32_t requiredLevel)
{
    if (itemId != requiredId)
    {
        return false;
    }
    // Items of kinds without levels stand at level 0, which counts as 1 like every level below 1.
    return std::max(itemLevel, 1) == std::max(requiredLevel, 1);
}

} // namespace Hearthly::Merge
