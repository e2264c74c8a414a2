#pragma once

#include "AdsSystem/IAdsSystem.h"
#include "AdsSystem/IRewardedAdsService.h"
#include "Platform/AsyncScope.h"
#include "Platform/CancellationToken.h"

#include <coroutine>
#include <memory>
#include <optional>
#include <string>

namespace Hearthly::Platform
{
class IClock;
class ILog;
class Scheduler;
} // namespace Hearthly::Platform

namespace Hearthly::Merge::Ads
{

// Wraps the rewarded-advertisement service: shows one advertisement at a time, counts watched views
// per market and runs each market's 24-hour period. Every show ends with true or false: a skip, a
// failure, a service error or a market already at its limit ends it with false. The service's
// callbacks are posted to the run loop, whatever thread they come from. Periods are counted from
// their first-view instant and clamped to 0..24 h, so a clock set back gives no extra views.
class BaseAdsSystem : public IAdsSystem, public IRewardedAdsListener
{
  public:
    enum class AdsType
    {
        EnergyMarket = 0,
        CoinsMarket = 1,
    };

    static constexpr int32_t _maxAdViews = 5;
    static constexpr int32_t _timerResetPeriod = 86400;

    BaseAdsSystem(IRewardedAdsService& service, Platform::Scheduler& loop, const Platform::IClock& clock,
                  Platform::ILog& log);
    ~BaseAdsSystem() override;
    BaseAdsSystem(const BaseAdsSystem&) = delete;
    BaseAdsSystem& operator=(const BaseAdsSystem&) = delete;

    // Registers with the service, initializes it and loads the placement (after construction, as
    // the platform variant names them).
    void Start();
    void Dispose();

    // --- IAdsSystem ---
    Platform::Task<bool> ShowAdsForEnergyMarket() override { return ShowAds(AdsType::EnergyMarket); }
    Platform::Task<bool> ShowAdsForCoinsMarket() override { return ShowAds(AdsType::CoinsMarket); }
    int32_t MaxAdViews() const override { return _maxAdViews; }
    const AdsModel& Model() const override { return _model; }
    void SetModel(const AdsModel& model) override;
    bool IsEnergyAdCanBeShown() const override { return _model.EnergyAdViewsCounter < _maxAdViews; }
    bool IsCoinsAdCanBeShown() const override { return _model.CoinsAdViewsCounter < _maxAdViews; }
    int32_t RemainCountForEnergyMarket() const override { return _maxAdViews - _model.EnergyAdViewsCounter; }
    int32_t RemainCountForCoinsMarket() const override { return _maxAdViews - _model.CoinsAdViewsCounter; }
    int32_t RemainTimeForEnergy() const override { return _remainTimeForEnergy; }
    int32_t RemainTimeForCoins() const override { return _remainTimeForCoins; }
    void UpdateTimers() override;
    Platform::Event<>& Changed() override { return _changed; }

    Platform::Event<>& EnergyViewed() { return _energyViewed; }
    Platform::Event<>& CoinsViewed() { return _coinsViewed; }
    // An advertisement is on screen (of either market).
    bool IsShowing() const { return _isEnergyShowing || _isCoinsShowing; }

    // --- IRewardedAdsListener (any thread) ---
    void PlacementReady(const std::string& placementId) override;
    void AdError(const std::string& message) override;
    void AdStarted(const std::string& placementId) override;
    void AdFinished(const std::string& placementId, ShowResult result) override;

  protected:
    virtual std::string GameId() const = 0;
    virtual std::string AdsName() const = 0;

  private:
    // The show that waits for its end; shared with the awaiting coroutine.
    struct PendingView
    {
        std::coroutine_handle<> Waiting;
        std::optional<bool> Result;
    };
    class ViewFinished;

    Platform::Task<bool> ShowAds(AdsType type);
    void OnAdFinished(ShowResult result);
    void EndPendingView(bool watched);
    void StartCountdown(AdsType type);
    Platform::Task<void> Countdown(AdsType type, Platform::CancellationToken token);
    int32_t RemainingFromInstant(const Platform::LocalDateTime& firstView) const;
    int32_t& Counter(AdsType type);
    void PostToLoop(std::function<void()> work);

    IRewardedAdsService& _service;
    Platform::Scheduler& _loop;
    const Platform::IClock& _clock;
    Platform::ILog& _log;
    AdsModel _model;
    int32_t _remainTimeForEnergy = 0;
    int32_t _remainTimeForCoins = 0;
    AdsType _showingType = AdsType::EnergyMarket;
    bool _isEnergyShowing = false;
    bool _isCoinsShowing = false;
    std::shared_ptr<PendingView> _pendingView;
    Platform::CancellationSource _energyCountdown;
    Platform::CancellationSource _coinsCountdown;
    Platform::Event<> _changed;
    Platform::Event<> _energyViewed;
    Platform::Event<> _coinsViewed;
    // Posted callbacks check it, so none runs into a destroyed system.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    bool _started = false;
    Platform::AsyncScope _scope;
};

} // namespace Hearthly::Merge::Ads
