#pragma once

#include "AdsSystem/IRewardedAdsService.h"
#include "AdsSystem/SimulatedAdsSettings.h"
#include "Platform/AsyncScope.h"
#include "Platform/Event.h"

#include <vector>

namespace Hearthly::Platform
{
class Scheduler;
}

namespace Hearthly::Merge::Ads
{

// The desktop advertisement: a modal screen (drawn by the interface from this object) with a
// countdown on the game's clock. Closing it after the countdown is a watched advertisement, before
// it a skip.
class SimulatedAdsService final : public IRewardedAdsService
{
  public:
    SimulatedAdsService(Platform::Scheduler& loop, Platform::ILog& log, SimulatedAdsSettings settings);
    ~SimulatedAdsService() override;

    void AddListener(IRewardedAdsListener& listener) override;
    void RemoveListener(IRewardedAdsListener& listener) override;
    void Initialize(const std::string& gameId, bool testMode) override;
    void Load(const std::string& placementId) override;
    void Show(const std::string& placementId) override;

    bool IsShowing() const { return _showing; }
    // Whole seconds left before it counts as watched.
    int RemainingSeconds() const { return _remainingSeconds; }
    // The player closes the advertisement.
    void Close();
    // Shown, closed, or a second passed.
    Platform::Event<> StateChanged;

  private:
    Platform::Task<void> Count();
    void Finish(ShowResult result);

    Platform::Scheduler& _loop;
    SimulatedAdsSettings _settings;
    std::vector<IRewardedAdsListener*> _listeners;
    std::string _placement;
    bool _showing = false;
    int _remainingSeconds = 0;
    Platform::AsyncScope _scope;
};

} // namespace Hearthly::Merge::Ads
