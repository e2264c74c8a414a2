#pragma once

#include "Core/ItemId.h"

#include <cstdint>

namespace Hearthly::Merge::Config
{

struct RecipeComponent
{
    Merge::ItemId ItemId = Merge::ItemId::Log;
    int32_t Count = 0;

    // Equal when kind and count are both equal.
    friend bool operator==(const RecipeComponent&, const RecipeComponent&) = default;
};

} // namespace Hearthly::Merge::Config
