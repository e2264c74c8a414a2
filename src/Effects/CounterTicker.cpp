/*
 * Moves a displayed number towards a counted one, holding back gains whose flight has not landed.
 * SetValue parks a gain on a waiting arrival or starts a count, and cuts a loss from the display
 * at once. Update lands flights before it advances the count, so a landing starts counting in the
 * same frame. No flag says that a count runs: it follows from _shown differing from Goal().
 */
#include "Effects/CounterTicker.h"

#include <algorithm>
#include <cmath>

namespace Hearthly::Merge::Effects
{

void CounterTicker::Reset(int64_t value)
{
    _started = true;
    _value = value;
    _shown = value;
    _held = 0;
    _tickFrom = value;
    _tickTo = value;
    _tickMs = TickMs;
    _arrivalCount = 0;
}

void CounterTicker::SetValue(int64_t value)
{
    if (!_started)
    {
        Reset(value);
        return;
    }
    const int64_t delta = value - _value;
    _value = value;
    if (delta > 0)
    {
        // The newest flight still without its gain brought this one.
        for (size_t i = _arrivalCount; i-- > 0;)
        {
            if (!_arrivals[i].Filled)
            {
                // _value and _held rise by the same delta, so Goal() stays put until Land: going
                // from 10 to 15 with a flight out, _held is 5 and the goal is still 10.
                _arrivals[i].Filled = true;
                _arrivals[i].Amount = delta;
                _held += delta;
                return;
            }
        }
        StartTick();
        _pulse = 1.0f;
        return;
    }
    if (delta == 0)
    {
        return;
    }
    // More spent than is shown: what is in the air cannot all arrive, the newest gives way first.
    int64_t excess = _held - std::max<int64_t>(_value, 0);
    // With 5 held and a new value of 3 the excess is 2: the flight keeps 3 and the goal becomes 0
    // instead of -2.
    for (size_t i = _arrivalCount; excess > 0 && i-- > 0;)
    {
        const int64_t taken = std::min(excess, _arrivals[i].Amount);
        _arrivals[i].Amount -= taken;
        _held -= taken;
        excess -= taken;
    }
    if (_shown > Goal())
    {
        _shown = Goal();
        _tickFrom = _shown;
        _tickTo = _shown;
        _tickMs = TickMs;
    }
    else if (IsTicking())
    {
        StartTick();
    }
}

void CounterTicker::ExpectArrival(float landsInMs)
{
    if (_arrivalCount >= MaxArrivals)
    {
        return; // its gain shows without waiting
    }
    _arrivals[_arrivalCount++] = {std::max(landsInMs, 0.0f), 0, false};
}

void CounterTicker::StartTick()
{
    _tickFrom = _shown;
    _tickTo = Goal();
    _tickMs = 0.0f;
}

void CounterTicker::Land(size_t index)
{
    _held -= _arrivals[index].Amount;
    _pulse = 1.0f;
    // Shifting keeps the flights in the order they were announced, which SetValue relies on to
    // find the newest.
    for (size_t i = index + 1; i < _arrivalCount; ++i)
    {
        _arrivals[i - 1] = _arrivals[i];
    }
    --_arrivalCount;
}

void CounterTicker::Update(float dtMs)
{
    const float dt = std::isfinite(dtMs) ? std::max(dtMs, 0.0f) : 0.0f;
    for (size_t i = 0; i < _arrivalCount;)
    {
        _arrivals[i].LandsInMs -= dt;
        if (_arrivals[i].LandsInMs <= 0.0f)
        {
            // The next flight now sits at i, so the index stays.
            Land(i);
            continue;
        }
        ++i;
    }
    if (IsTicking())
    {
        if (_tickTo != Goal())
        {
            StartTick();
        }
        _tickMs += dt;
        const float t = std::min(_tickMs / TickMs, 1.0f);
        // Fast at first, settling on the value.
        const double eased = 1.0 - (1.0 - t) * (1.0 - t);
        // Halfway through the time eased is 0.75, so a count from 10 to 30 shows 25. The end takes
        // _tickTo itself, free of rounding.
        _shown = t >= 1.0f ? _tickTo
                           : _tickFrom + static_cast<int64_t>(
                                             std::llround(static_cast<double>(_tickTo - _tickFrom) * eased));
    }
    _pulse = std::max(0.0f, _pulse - dt / PulseMs);
}

} // namespace Hearthly::Merge::Effects
