/*
 * Looks a price up by exact kind and level; the first match wins, and nullopt keeps "no price"
 * apart from a price of 0.
 */
#include "Config/PricesConfig.h"

namespace Hearthly::Merge::Config
{

std::optional<int32_t> PricesConfig::GetPriceFor(Merge::ItemId itemId, int32_t level) const
{
    for (const auto& price : _itemPrices)
    {
        if (price.ItemId == itemId && price.Level == level)
        {
            return price.Price;
        }
    }
    return std::nullopt;
}

} // namespace Hearthly::Merge::Config
