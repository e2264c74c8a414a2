/*
 * Finds a house by scanning the list, which therefore need not follow Order.
 */
#include "Config/HousesConfig.h"

namespace Hearthly::Merge::Config
{

const HouseConfig* HousesConfig::Find(HouseId houseId) const
{
    for (const auto& house : Houses)
    {
        if (house._houseId == houseId)
        {
            // Points into Houses, so resizing it can invalidate the result.
            return &house;
        }
    }
    return nullptr;
}

} // namespace Hearthly::Merge::Config
