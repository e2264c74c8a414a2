#pragma once

#include "AdsSystem/BaseAdsSystem.h"

namespace Hearthly::Merge::Ads
{

// The variant the game binds: its game identifier (a setting) and the "Rewarded_Android" placement.
class AndroidAdsSystem final : public BaseAdsSystem
{
  public:
    static constexpr const char* PlacementName = "Rewarded_Android";

    AndroidAdsSystem(IRewardedAdsService& service, Platform::Scheduler& loop, const Platform::IClock& clock,
                     Platform::ILog& log, std::string gameId)
        : BaseAdsSystem(service, loop, clock, log), _gameId(std::move(gameId))
    {
    }

  protected:
    std::string GameId() const override { return _gameId; }
    std::string AdsName() const override { return PlacementName; }

  private:
    std::string _gameId;
};

} // namespace Hearthly::Merge::Ads
