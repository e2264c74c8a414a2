/*
 * Plays an advertisement without a network: Show opens it and starts a countdown coroutine, and
 * Close ends it, reporting Finished or Skipped by the seconds left. The countdown reaching 0 ends
 * nothing by itself; the advertisement stays up until Close. Listeners are called directly, inside
 * Load, Show and Close.
 */
#include "AdsSystem/SimulatedAdsService.h"

#include "Platform/Scheduler.h"

#include <algorithm>

namespace Hearthly::Merge::Ads
{

SimulatedAdsService::SimulatedAdsService(Platform::Scheduler& loop, Platform::ILog& log, SimulatedAdsSettings settings)
    : _loop(loop), _settings(settings), _scope(&log)
{
}

SimulatedAdsService::~SimulatedAdsService()
{
    _scope.Clear();
}

void SimulatedAdsService::AddListener(IRewardedAdsListener& listener)
{
    if (std::find(_listeners.begin(), _listeners.end(), &listener) == _listeners.end())
    {
        _listeners.push_back(&listener);
    }
}

void SimulatedAdsService::RemoveListener(IRewardedAdsListener& listener)
{
    std::erase(_listeners, &listener);
}

void SimulatedAdsService::Initialize(const std::string&, bool)
{
}

void SimulatedAdsService::Load(const std::string& placementId)
{
    // Walks a copy, as a listener may add or remove listeners during its callback.
    for (IRewardedAdsListener* listener : std::vector(_listeners))
    {
        listener->PlacementReady(placementId);
    }
}

void SimulatedAdsService::Show(const std::string& placementId)
{
    // Refuses before touching any state, so an advertisement already on screen keeps its placement
    // and countdown.
    if (_settings.NoFill || _showing)
    {
        for (IRewardedAdsListener* listener : std::vector(_listeners))
        {
            listener->AdError(_settings.NoFill ? "no fill" : "an advertisement is already showing");
            listener->AdFinished(placementId, ShowResult::Failed);
        }
        return;
    }
    _placement = placementId;
    _showing = true;
    // A negative setting becomes 0, and closing then counts as watched at once.
    _remainingSeconds = std::max(0, _settings.Seconds);
    for (IRewardedAdsListener* listener : std::vector(_listeners))
    {
        listener->AdStarted(placementId);
    }
    StateChanged.Raise();
    _scope.Spawn(Count());
}

Platform::Task<void> SimulatedAdsService::Count()
{
    while (_showing && _remainingSeconds > 0)
    {
        co_await _loop.Delay(1000);
        // The advertisement may have been closed during the wait.
        if (!_showing)
        {
            co_return;
        }
        --_remainingSeconds;
        StateChanged.Raise();
    }
}

void SimulatedAdsService::Close()
{
    if (!_showing)
    {
        return;
    }
    // With 5 seconds set, closing after 3 leaves 2 and is a skip.
    Finish(_remainingSeconds <= 0 ? ShowResult::Finished : ShowResult::Skipped);
}

void SimulatedAdsService::Finish(ShowResult result)
{
    _showing = false;
    // The countdown is dropped before listeners hear of the end, so a listener that shows the next
    // advertisement does not have two countdowns lowering the same seconds.
    _scope.Clear();
    StateChanged.Raise();
    for (IRewardedAdsListener* listener : std::vector(_listeners))
    {
        listener->AdFinished(_placement, result);
    }
}

} // namespace Hearthly::Merge::Ads
