/*
 * Runs a character's hunger as a coroutine that waits on the scheduler, counts down and picks a
 * dish. StartCycle spawns it, Feed and the setters change the same fields between its ticks, and
 * Dispose cancels its waits and bars a new start. Feed leaves the dish set, so that those who hear
 * Fed can still read what was eaten and what it earns.
 */
#include "FeedingSystem/CharacterModel.h"

#include "GridItemsAppearanceChecker/IGridItemsAppearance.h"
#include "Platform/Format.h"
#include "Platform/ILog.h"
#include "Platform/IRandom.h"
#include "Platform/Scheduler.h"

#include <algorithm>

namespace Hearthly::Merge
{

// config is kept by reference and GetAvailableDishes hands out pointers into its Dishes, so it
// must outlive the model and the list must not change while the cycle holds them.
CharacterModel::CharacterModel(const Config::CharacterConfig& config,
                               const GridItemsAppearance::IGridItemsAppearance& gridAppearance,
                               Platform::Scheduler& scheduler, Platform::IRandom& random, Platform::ILog& log)
    : _characterConfig(config), _gridAppearance(gridAppearance), _scheduler(scheduler), _random(random), _log(log),
      _currentTimeToStarve(config.TimeToStarve), _cycle(&log)
{
}

CharacterModel::~CharacterModel() = default;

bool CharacterModel::SetDish(const Config::FoodConfig& dish)
{
    const auto& dishes = _characterConfig.Dishes;
    auto listed = std::find_if(dishes.begin(), dishes.end(), [&dish](const auto& d) { return d.ItemId == dish.ItemId; });
    if (listed == dishes.end())
    {
        _log.Error(Platform::Format("Character {0} does not eat {1}", ItemIdToName(_characterConfig.CharacterId),
                                    ItemIdToName(dish.ItemId)));
        return false;
    }
    // The configured dish, so count and rewards are the ones authored now.
    _currentDish = *listed;
    return true;
}

std::vector<const Config::FoodConfig*> CharacterModel::GetAvailableDishes() const
{
    std::vector<const Config::FoodConfig*> available;
    for (const auto& dish : _characterConfig.Dishes)
    {
        if (_gridAppearance.IsItemAppearedOnGrid(dish.ItemId, 0))
        {
            available.push_back(&dish);
        }
    }
    return available;
}

void CharacterModel::StartCycle()
{
    if (_isProcessStarted || _isDisposed)
    {
        return;
    }
    // Set before Spawn, since Cycle clears the flag on its way out.
    _isProcessStarted = true;
    _cycle.Spawn(Cycle(_stop.Token()));
}

void CharacterModel::GetHungry(const std::vector<const Config::FoodConfig*>& dishes)
{
    // dishes must not be empty, or the clamp's upper bound would be -1, below its lower one. Cycle
    // passes only lists it has found filled.
    const int32_t index = _random.Range(0, static_cast<int32_t>(dishes.size()));
    _currentDish = *dishes[static_cast<size_t>(std::clamp<int32_t>(index, 0, static_cast<int32_t>(dishes.size()) - 1))];
    _isHungry = true;
    _gotHungry.Raise();
    _changed.Raise();
}

Platform::Task<void> CharacterModel::Cycle(Platform::CancellationToken token)
{
    // A zero time to starve would turn the waits below into a busy loop.
    const int64_t passMs = std::max<int64_t>(1, _characterConfig.TimeToStarve) * 1000;
    while (!_isDisposed)
    {
        const auto dishes = GetAvailableDishes();
        // While none of the dishes has appeared the countdown stands still, and the board is
        // looked at again only after a whole TimeToStarve.
        if (dishes.empty())
        {
            // A wait of its own, not inside the condition: destroying a coroutine paused in an
            // if-condition's co_await crashes with this compiler.
            const bool waited = co_await _scheduler.Delay(passMs, token);
            if (!waited)
            {
                break;
            }
            continue;
        }
        if (_currentTimeToStarve <= 0)
        {
            GetHungry(dishes);
        }
        bool stopped = false;
        while (_currentTimeToStarve > 0)
        {
            const bool waited = co_await _scheduler.Delay(1000, token);
            if (!waited || _isDisposed)
            {
                // The flag carries the stop out of the inner loop; break alone would go on to make
                // the character hungry.
                stopped = true;
                break;
            }
            // The field is read anew on each pass, so a Feed during the wait simply lengthens the
            // countdown: fed at 3 with a TimeToStarve of 60, the next tick gives 59.
            --_currentTimeToStarve;
            _changed.Raise();
        }
        if (stopped)
        {
            break;
        }
        // The dishes may have changed during the countdown.
        const auto now = GetAvailableDishes();
        // If the second look finds nothing, the earlier list still holds at least one dish.
        GetHungry(now.empty() ? dishes : now);
        _currentTimeToStarve = _characterConfig.TimeToStarve;
    }
    _isProcessStarted = false;
}

void CharacterModel::Feed()
{
    _isHungry = false;
    _currentTimeToStarve = _characterConfig.TimeToStarve;
    _fed.Raise(*this);
}

void CharacterModel::Dispose()
{
    // Set before Cancel, so that a loop resumed by it already sees the model as disposed.
    _isDisposed = true;
    _stop.Cancel();
}

} // namespace Hearthly::Merge
