#pragma once

#include "AdsSystem/AdsModel.h"
#include "Platform/Event.h"
#include "Platform/Task.h"

#include <cstdint>

namespace Hearthly::Merge::Ads
{

// Rewarded advertisements for the bank's two markets, 5 views each per 24 hours from the first.
class IAdsSystem
{
  public:
    virtual ~IAdsSystem() = default;
    // True when an advertisement was watched to the end and counted; false otherwise, always.
    virtual Platform::Task<bool> ShowAdsForEnergyMarket() = 0;
    virtual Platform::Task<bool> ShowAdsForCoinsMarket() = 0;
    virtual int32_t MaxAdViews() const = 0;
    virtual const AdsModel& Model() const = 0;
    // Replaces the model (a restore) and runs UpdateTimers.
    virtual void SetModel(const AdsModel& model) = 0;
    virtual bool IsEnergyAdCanBeShown() const = 0;
    virtual bool IsCoinsAdCanBeShown() const = 0;
    virtual int32_t RemainCountForEnergyMarket() const = 0;
    virtual int32_t RemainCountForCoinsMarket() const = 0;
    virtual int32_t RemainTimeForEnergy() const = 0;
    virtual int32_t RemainTimeForCoins() const = 0;
    // Recomputes both periods from their first-view instants (on focus and after a restore).
    virtual void UpdateTimers() = 0;
    virtual Platform::Event<>& Changed() = 0;
};

} // namespace Hearthly::Merge::Ads
