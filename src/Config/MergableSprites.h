#pragma once

#include "Core/ItemId.h"

#include <string>
#include <vector>

namespace Hearthly::Merge::Config
{

// The level pictures of a levelled kind; the number of entries is its number of levels.
struct MergableSprites
{
    ItemId Id = ItemId::Log;
    std::vector<std::string> Levels;
};

} // namespace Hearthly::Merge::Config
