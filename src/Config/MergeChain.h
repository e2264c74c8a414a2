#pragma once

#include "Core/Item.h"

#include <vector>

namespace Hearthly::Merge::Config
{

// The kinds and levels of one merge chain, in order.
struct MergeChain
{
    std::vector<Item> Chain;
};

} // namespace Hearthly::Merge::Config
