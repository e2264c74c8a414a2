/*
 * Runs a rewarded show as a coroutine and limits the watched views of each market. ShowAds records
 * a pending view, asks the service to show and suspends; the service's end or error is posted to
 * the loop, where it settles the count and resumes the show through EndPendingView. The first view
 * of a period stores its instant and starts a countdown, which sets the counter back to 0 when the
 * period is over. The model, the remaining times and the pending view are shared by these paths,
 * which rely on the loop to keep them in turn.
 */
#include "AdsSystem/BaseAdsSystem.h"

#include "Platform/IClock.h"
#include "Platform/ILog.h"
#include "Platform/Scheduler.h"

#include <algorithm>

namespace Hearthly::Merge::Ads
{

// Suspends a show until its advertisement has ended; forgets the waiting coroutine when that is
// destroyed first, so an end that comes later resumes nothing.
class BaseAdsSystem::ViewFinished
{
  public:
    explicit ViewFinished(std::shared_ptr<PendingView> pending) : _pending(std::move(pending)) {}
    ViewFinished(const ViewFinished&) = delete;
    ViewFinished& operator=(const ViewFinished&) = delete;
    ~ViewFinished()
    {
        // Clears only its own handle. After a normal end the handle has already been taken out, so
        // nothing matches.
        if (_pending->Waiting == _handle)
        {
            _pending->Waiting = {};
        }
    }

    // An end that came before the wait began is taken without suspending; it found no handle to
    // resume, so suspending now would wait forever.
    bool await_ready() const noexcept { return _pending->Result.has_value(); }
    void await_suspend(std::coroutine_handle<> handle) noexcept
    {
        _handle = handle;
        _pending->Waiting = handle;
    }
    bool await_resume() const noexcept { return _pending->Result.value_or(false); }

  private:
    std::shared_ptr<PendingView> _pending;
    std::coroutine_handle<> _handle;
};

BaseAdsSystem::BaseAdsSystem(IRewardedAdsService& service, Platform::Scheduler& loop, const Platform::IClock& clock,
                             Platform::ILog& log)
    : _service(service), _loop(loop), _clock(clock), _log(log), _scope(&log)
{
}

BaseAdsSystem::~BaseAdsSystem()
{
    *_alive = false;
    // Cancelling and unregistering come first, then the scope drops the countdown coroutines,
    // which hold references to this object's members.
    Dispose();
    _scope.Clear();
}

void BaseAdsSystem::Start()
{
    if (_started)
    {
        return;
    }
    _started = true;
    // Registered before the calls below, because a service may call back from inside them: the
    // simulated one reports PlacementReady within Load.
    _service.AddListener(*this);
    _service.Initialize(GameId(), false);
    _service.Load(AdsName());
}

void BaseAdsSystem::Dispose()
{
    _energyCountdown.Cancel();
    _coinsCountdown.Cancel();
    if (_started)
    {
        _started = false;
        _service.RemoveListener(*this);
    }
}

int32_t& BaseAdsSystem::Counter(AdsType type)
{
    return type == AdsType::EnergyMarket ? _model.EnergyAdViewsCounter : _model.CoinsAdViewsCounter;
}

Platform::Task<bool> BaseAdsSystem::ShowAds(AdsType type)
{
    // One advertisement at a time; a market at its limit refuses and changes nothing.
    if (IsShowing() || Counter(type) >= _maxAdViews)
    {
        co_return false;
    }
    (type == AdsType::EnergyMarket ? _isEnergyShowing : _isCoinsShowing) = true;
    _showingType = type;
    auto pending = std::make_shared<PendingView>();
    // Stored before Show, which may report a failure before it returns. The local pointer keeps
    // the result readable after EndPendingView lets go of the member.
    _pendingView = pending;
    _service.Show(AdsName());
    const bool watched = co_await ViewFinished(pending);
    co_return watched;
}

void BaseAdsSystem::PostToLoop(std::function<void()> work)
{
    // The posted work holds only a weak reference, so it does not prolong the flag's life: a
    // failed lock or a false flag both mean the work is dropped.
    std::weak_ptr<bool> alive = _alive;
    _loop.PostFromAnyThread([alive, work = std::move(work)] {
        if (const auto token = alive.lock(); token && *token)
        {
            work();
        }
    });
}

void BaseAdsSystem::PlacementReady(const std::string&)
{
}

void BaseAdsSystem::AdStarted(const std::string&)
{
}

void BaseAdsSystem::AdError(const std::string& message)
{
    // The message is captured by value, since the work runs after this call may have returned.
    PostToLoop([this, message] {
        if (_pendingView)
        {
            // No finish will follow an error: the show ends here.
            _log.Info("Advertisement failed: " + message);
            EndPendingView(false);
        }
    });
}

void BaseAdsSystem::AdFinished(const std::string&, ShowResult result)
{
    PostToLoop([this, result] { OnAdFinished(result); });
}

void BaseAdsSystem::OnAdFinished(ShowResult result)
{
    // A failed show may send both an error and a finish; the error has already ended the view, so
    // the finish is ignored here.
    if (!_pendingView)
    {
        return;
    }
    if (result != ShowResult::Finished)
    {
        EndPendingView(false);
        return;
    }
    const AdsType type = _showingType;
    int32_t& counter = Counter(type);
    // Checked again because SetModel can replace the counters while the advertisement is on
    // screen.
    if (counter > _maxAdViews - 1)
    {
        EndPendingView(false);
        return;
    }
    (type == AdsType::EnergyMarket ? _energyViewed : _coinsViewed).Raise();
    // Only the first view of a period sets its start; views two to five leave the instant and the
    // countdown as they are.
    if (counter == 0)
    {
        (type == AdsType::EnergyMarket ? _model.FirstEnergyViewTime : _model.FirstCoinViewTime) = _clock.LocalNow();
        (type == AdsType::EnergyMarket ? _remainTimeForEnergy : _remainTimeForCoins) = _timerResetPeriod;
        StartCountdown(type);
    }
    // Counted before the show resumes, so a caller that receives true already sees the new count.
    ++counter;
    EndPendingView(true);
    _changed.Raise();
}

void BaseAdsSystem::EndPendingView(bool watched)
{
    // The member and both flags are cleared before the resume, because the resumed code may start
    // another show at once.
    std::shared_ptr<PendingView> pending = std::move(_pendingView);
    _pendingView.reset();
    _isEnergyShowing = false;
    _isCoinsShowing = false;
    if (!pending)
    {
        return;
    }
    pending->Result = watched;
    if (const std::coroutine_handle<> waiting = std::exchange(pending->Waiting, {}))
    {
        waiting.resume();
    }
}

int32_t BaseAdsSystem::RemainingFromInstant(const Platform::LocalDateTime& firstView) const
{
    // The minimum date stands for no view yet, so no period is running.
    if (firstView == Platform::LocalDateTime::MinValue())
    {
        return 0;
    }
    // A clock set back counts as no time passed: the period never restarts early.
    const int64_t elapsed = std::max<int64_t>(0, _clock.LocalNow() - firstView);
    // In seconds: 3600 elapsed leaves 82800, and 100000 elapsed gives -13600, which becomes 0.
    return static_cast<int32_t>(std::clamp<int64_t>(_timerResetPeriod - elapsed, 0, _timerResetPeriod));
}

void BaseAdsSystem::UpdateTimers()
{
    _remainTimeForEnergy = RemainingFromInstant(_model.FirstEnergyViewTime);
    _remainTimeForCoins = RemainingFromInstant(_model.FirstCoinViewTime);
    // Started even with 0 remaining: the countdown then skips its loop and resets the counter,
    // which is how a period that ended while the game was closed gives its views back.
    StartCountdown(AdsType::EnergyMarket);
    StartCountdown(AdsType::CoinsMarket);
    _changed.Raise();
}

void BaseAdsSystem::SetModel(const AdsModel& model)
{
    _model = model;
    _model.EnergyAdViewsCounter = std::clamp(_model.EnergyAdViewsCounter, 0, _maxAdViews);
    _model.CoinsAdViewsCounter = std::clamp(_model.CoinsAdViewsCounter, 0, _maxAdViews);
    UpdateTimers();
}

void BaseAdsSystem::StartCountdown(AdsType type)
{
    Platform::CancellationSource& source = type == AdsType::EnergyMarket ? _energyCountdown : _coinsCountdown;
    // The old countdown keeps a token of the cancelled source, so it stops while the new one runs;
    // otherwise two would tick for one market.
    source.Cancel();
    source = Platform::CancellationSource();
    _scope.Spawn(Countdown(type, source.Token()));
}

Platform::Task<void> BaseAdsSystem::Countdown(AdsType type, Platform::CancellationToken token)
{
    const bool energy = type == AdsType::EnergyMarket;
    int32_t& remain = energy ? _remainTimeForEnergy : _remainTimeForCoins;
    while (remain > 0)
    {
        // A wait of its own, not inside the condition: destroying a coroutine paused in an
        // if-condition's co_await crashes with this compiler.
        const bool waited = co_await _loop.Delay(1000, token);
        if (!waited)
        {
            co_return;
        }
        // Recomputed from the clock instead of reduced by one, so late or missed ticks add no
        // drift.
        remain = RemainingFromInstant(energy ? _model.FirstEnergyViewTime : _model.FirstCoinViewTime);
        _changed.Raise();
    }
    // A listener of the last Changed may have started a new countdown; this cancelled one must
    // then leave the counter alone.
    if (token.IsCancellationRequested())
    {
        co_return;
    }
    Counter(type) = 0;
    _changed.Raise();
}

} // namespace Hearthly::Merge::Ads
