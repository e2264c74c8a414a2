#pragma once

#include "Core/ItemId.h"

#include <cstdint>

namespace Hearthly::Merge::GridItemsAppearance
{

// A kind with the level it stood on the board at (0 for items without levels).
struct IdLevel
{
    ItemId Id = ItemId::Log;
    int32_t Level = 0;

    friend bool operator==(const IdLevel&, const IdLevel&) = default;
};

} // namespace Hearthly::Merge::GridItemsAppearance
