#include "Core/ItemLevelMatch.h"

#include "Core/ItemIdHelpers.h"

#include <algorithm>

namespace Hearthly::Merge
{

bool ItemLevelMatch::Matches(ItemId itemId, int32_t itemLevel, ItemId requiredId, int32_t requiredLevel)
{
    if (itemId != requiredId)
    {
        return false;
    }
    return !ItemIdHelpers::HasLevel(requiredId) || std::max(itemLevel, 1) == std::max(requiredLevel, 1);
}

} // namespace Hearthly::Merge
