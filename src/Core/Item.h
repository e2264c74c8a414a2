#pragma once

#include "Core/ItemId.h"

#include <cstdint>

namespace Hearthly::Merge
{

// A kind paired with a level, as merge chains and the asteroid list hold them.
struct Item
{
    ItemId Id = ItemId::Log;
    int32_t Level = 0;
    // 1-based place in its merge chain; rewritten by the chain lookup every time it runs.
    int32_t PositionInChain = 0;
};

} // namespace Hearthly::Merge
