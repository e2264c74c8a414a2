/*
 * Stores a pot's items grouped by item id and times the cooking of its recipe in a coroutine.
 * StartCooking and ContinueCooking hand over to Countdown, which ticks once a second; a result of
 * true tells the caller to make the dish. Speedup, RestoreTimers and Dispose steer a running
 * countdown through _isCooking, _remainUpgradeTime, _isDisposed and the _wait source. GetState
 * copies the pot out, and the State constructor builds one from such a copy.
 */
#include "PotsModel/Pot.h"

#include "Buildings/SpeedupPrice.h"
#include "Buildings/TimeAway.h"
#include "GameModel/ICellItem.h"
#include "Platform/IClock.h"
#include "Platform/Scheduler.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Hearthly::Merge
{

namespace
{

int32_t ToInt32(int64_t value)
{
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

} // namespace

Pot::Pot(Platform::Scheduler& scheduler, const Platform::IClock& clock) : _scheduler(scheduler), _clock(clock) {}

Pot::Pot(Platform::Scheduler& scheduler, const Platform::IClock& clock, State state)
    : _scheduler(scheduler), _clock(clock), _startCookingTime(state._startCookingTime),
      _elements(std::move(state.Elements)), _potCellItem(std::move(state.PotCellItem)),
      _recipe(std::move(state.Recipe)), _isCooking(state.IsCooking), _speedupPrice(state.SpeedupPrice),
      _remainUpgradeTime(state.RemainUpgradeTime)
{
    // GetComponents would report a kind without items with a count of 0, so none may enter. Even
    // with IsCooking set, no countdown runs until ContinueCooking is called.
    std::erase_if(_elements, [](const Element& e) { return e.Items.empty(); });
}

Pot::~Pot() = default;

std::vector<Config::RecipeComponent> Pot::GetComponents() const
{
    std::vector<Config::RecipeComponent> components;
    components.reserve(_elements.size());
    for (const auto& element : _elements)
    {
        // Two items of id 3 and one of id 7 give {3, 2} and {7, 1}, in the order the kinds were
        // first added.
        components.push_back({element.Id, static_cast<int32_t>(element.Items.size())});
    }
    return components;
}

Pot::State Pot::GetState() const
{
    State state;
    state._startCookingTime = _startCookingTime;
    state.Elements = _elements;
    state.PotCellItem = _potCellItem;
    state.Recipe = _recipe;
    state.IsCooking = _isCooking;
    state.SpeedupPrice = _speedupPrice;
    state.RemainUpgradeTime = _remainUpgradeTime;
    return state;
}

// Raises no events; AddItem builds on it and adds them.
void Pot::AddInitialItem(std::shared_ptr<ICellItem> item)
{
    if (item == nullptr)
    {
        return;
    }
    const ItemId id = item->Id();
    auto it = std::find_if(_elements.begin(), _elements.end(), [id](const Element& e) { return e.Id == id; });
    if (it == _elements.end())
    {
        _elements.push_back({id, {}});
        it = std::prev(_elements.end());
    }
    it->Items.push_back(std::move(item));
}

void Pot::AddItem(std::shared_ptr<ICellItem> item)
{
    if (item == nullptr)
    {
        return;
    }
    AddInitialItem(item);
    _itemAdded.Raise(item);
    _changed.Raise();
}

void Pot::RemoveItem(const std::shared_ptr<ICellItem>& item)
{
    if (item == nullptr)
    {
        return;
    }
    const ItemId id = item->Id();
    auto it = std::find_if(_elements.begin(), _elements.end(), [id](const Element& e) { return e.Id == id; });
    if (it == _elements.end())
    {
        return;
    }
    // Matches the pointer, not the id, so other items of the same kind stay.
    std::erase(it->Items, item);
    if (it->Items.empty())
    {
        _elements.erase(it);
    }
    _changed.Raise();
}

void Pot::RemoveItem(ItemId itemId)
{
    auto it = std::find_if(_elements.begin(), _elements.end(), [itemId](const Element& e) { return e.Id == itemId; });
    if (it == _elements.end())
    {
        return;
    }
    if (!it->Items.empty())
    {
        it->Items.erase(it->Items.begin());
    }
    // An empty kind would count as a component of 0 and spoil every recipe match.
    if (it->Items.empty())
    {
        _elements.erase(it);
    }
    _changed.Raise();
}

int64_t Pot::CookSeconds() const
{
    if (!_recipe.has_value() || !std::isfinite(_recipe->CookTime))
    {
        return 0;
    }
    // Fractions are cut, so 12.9 becomes 12, and a negative time becomes 0.
    return static_cast<int64_t>(std::clamp<double>(std::trunc(_recipe->CookTime), 0.0,
                                                   std::numeric_limits<int32_t>::max()));
}

void Pot::Speedup()
{
    if (!_isCooking)
    {
        return;
    }
    _isCooking = false;
    _remainUpgradeTime = 0;
    _speedupPrice = 0;
    _changed.Raise();
    // The countdown ends on the next turn of the run loop, and its caller makes the dish, once.
    _wait.Cancel();
}

Platform::Task<bool> Pot::StartCooking()
{
    if (_countdownRunning || _isDisposed || !_recipe.has_value())
    {
        co_return false;
    }
    _startCookingTime = _clock.LocalNow();
    _isCooking = true;
    _changed.Raise();
    // A Changed handler may already have called Speedup; Countdown then finds _isCooking false,
    // skips the delay and returns true.
    co_return co_await Countdown(CookSeconds());
}

Platform::Task<bool> Pot::ContinueCooking()
{
    if (_countdownRunning || _isDisposed || !_recipe.has_value() ||
        _startCookingTime == Platform::LocalDateTime::MinValue())
    {
        co_return false;
    }
    const int64_t elapsed = TimeAway::Seconds(_startCookingTime, _clock.LocalNow());
    const int64_t cookSeconds = CookSeconds();
    // A 60-second recipe started 45 seconds ago counts down from 15; after 60 or more it is done
    // at once, without a countdown or an event.
    if (elapsed >= cookSeconds)
    {
        _isCooking = false;
        _remainUpgradeTime = 0;
        co_return true;
    }
    _isCooking = true;
    _changed.Raise();
    co_return co_await Countdown(cookSeconds - elapsed);
}

Platform::Task<bool> Pot::Countdown(int64_t startSeconds)
{
    _countdownRunning = true;
    // A source cancelled by an earlier Speedup would cut the delays short, so each run gets a new
    // one.
    _wait = Platform::CancellationSource();
    const Platform::CancellationToken token = _wait.Token();
    int64_t remain = startSeconds;
    for (;;)
    {
        // From startSeconds 2, the values 2, 1 and 0 each last one delay, and -1 ends the loop.
        _remainUpgradeTime = ToInt32(remain);
        if (remain < 0 || !_isCooking || _isDisposed)
        {
            break;
        }
        _speedupPrice = SpeedupPrice::ForUpgrade(remain);
        co_await _scheduler.Delay(1000, token);
        // Read back from the field rather than from remain, so that the time RestoreTimers
        // subtracts and the 0 Speedup writes take effect.
        remain = static_cast<int64_t>(_remainUpgradeTime) - 1;
    }
    _isCooking = false;
    _speedupPrice = 0;
    _countdownRunning = false;
    // Running out and Speedup both give true; only Dispose gives false, so that no dish is made.
    co_return !_isDisposed;
}

int64_t Pot::GetRemainCookingTime()
{
    const int64_t cookSeconds = CookSeconds();
    if (!_isCooking)
    {
        return cookSeconds;
    }
    // Measured by the clock, not by the countdown's ticks, and held at 0 once the time is up.
    return std::max<int64_t>(0, cookSeconds - TimeAway::Seconds(_startCookingTime, _clock.LocalNow()));
}

void Pot::SaveTimers()
{
    _pausedTime = _clock.LocalNow();
}

void Pot::RestoreTimers()
{
    const int64_t away = TimeAway::Seconds(_pausedTime, _clock.LocalNow());
    // Taken once: a second focus event without a pause in between finds no paused time.
    _pausedTime = Platform::LocalDateTime::MinValue();
    if (away <= 0)
    {
        return;
    }
    _remainUpgradeTime = TimeAway::Subtract(_remainUpgradeTime, away);
    _changed.Raise();
}

void Pot::Dispose()
{
    // Set before the cancel, so Countdown sees it whenever it wakes.
    _isDisposed = true;
    _wait.Cancel();
}

} // namespace Hearthly::Merge
