#pragma once

#include "Core/ItemId.h"

#include <cstdint>

namespace Hearthly::Merge
{

// The one test of "this item is what the record names" used by tasks, removals, the tutorial and
// find: the kinds are equal and, for kinds with levels, so are the levels. Levels below 1 count as 1,
// so an item that does not merge (level 0) matches a record written with level 1.
class ItemLevelMatch
{
public:
    ItemLevelMatch() = delete;

    static bool Matches(ItemId itemId, int32_t itemLevel, ItemId requiredId, int32_t requiredLevel);
};

} // namespace Hearthly::Merge
