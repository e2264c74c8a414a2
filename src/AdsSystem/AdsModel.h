#pragma once

#include "Platform/LocalDateTime.h"

#include <cstdint>

namespace Hearthly::Merge::Ads
{

// Views counted per market in the current 24-hour period and when each period began.
struct AdsModel
{
    int32_t EnergyAdViewsCounter = 0;
    int32_t CoinsAdViewsCounter = 0;
    Platform::LocalDateTime FirstEnergyViewTime;
    Platform::LocalDateTime FirstCoinViewTime;
};

} // namespace Hearthly::Merge::Ads
