/*
 * Turns a timer's remaining seconds into a price in whole gems.
 */
#include "Buildings/SpeedupPrice.h"

#include <algorithm>
#include <limits>

namespace Hearthly::Merge
{

namespace
{

int32_t WholeGems(int64_t seconds)
{
    // Adding 59 rounds the division up: 60 s gives 1, 61 s gives 120 / 60 = 2.
    return static_cast<int32_t>(std::min<int64_t>((seconds + 59) / 60, std::numeric_limits<int32_t>::max()));
}

} // namespace

int32_t SpeedupPrice::ForUpgrade(int64_t remainingSeconds)
{
    return remainingSeconds <= 30 ? 0 : WholeGems(remainingSeconds);
}

int32_t SpeedupPrice::ForGeneration(int64_t remainingSeconds)
{
    // Exactly 30 s costs 1 here but 0 in ForUpgrade.
    return remainingSeconds < 30 ? 0 : WholeGems(remainingSeconds);
}

} // namespace Hearthly::Merge
