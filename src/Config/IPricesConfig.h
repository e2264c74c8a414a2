#pragma once

#include "Core/ItemId.h"

#include <cstdint>
#include <optional>

namespace Hearthly::Merge::Config
{

class IPricesConfig
{
public:
    virtual ~IPricesConfig() = default;
    // Coins that selling the item brings; none when it cannot be sold. The level is compared for
    // every kind (callers pass 1 for kinds without levels).
    virtual std::optional<int32_t> GetPriceFor(ItemId itemId, int32_t level) const = 0;
};

} // namespace Hearthly::Merge::Config
