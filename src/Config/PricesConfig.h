/*
 * Holds a flat list whose rows each price one kind at one level; GetPriceFor scans it, so list
 * order decides between duplicate rows.
 */
#pragma once

#include "Config/IPricesConfig.h"

#include <vector>

namespace Hearthly::Merge::Config
{

class PricesConfig : public IPricesConfig
{
public:
    struct ItemPrice
    {
        Merge::ItemId ItemId = Merge::ItemId::Log;
        int32_t Level = 1;
        int32_t Price = 0;
    };

    std::vector<ItemPrice> _itemPrices;

    std::optional<int32_t> GetPriceFor(ItemId itemId, int32_t level) const override;
};

} // namespace Hearthly::Merge::Config
