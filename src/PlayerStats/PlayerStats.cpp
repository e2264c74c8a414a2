/*
 * Stores the player's counters and raises Changed when one takes a new value. Each setter writes
 * the field before raising the event, so a listener that reads the record sees the new value.
 * Energy is kept exact but compared in rounded form to decide whether to raise, and Clear writes
 * the fields directly to avoid an event for each.
 */
#include "PlayerStats/PlayerStats.h"

#include "Platform/Format.h"
#include "Platform/ILog.h"

#include <cmath>
#include <limits>

namespace Hearthly::Merge
{

PlayerStats::PlayerStats(const Config::PlayerStatsConfig& config, Platform::ILog* log)
    : _initial(config), _log(log), _energy(config._initialEnergy), _coins(config._initialCoins),
      _xp(config._initialXp), _gems(config._initialGems)
{
}

int32_t PlayerStats::RoundEnergy(float value)
{
    // Explicit half-to-even, independent of the floating-point rounding mode.
    const double v = static_cast<double>(value);
    // Infinities and NaN are settled first, as they have no fraction to round and cannot be cast
    // to an integer.
    if (!std::isfinite(v))
    {
        return std::isnan(v) ? 0 : (v > 0 ? std::numeric_limits<int32_t>::max() : std::numeric_limits<int32_t>::min());
    }
    double lower = std::floor(v);
    const double fraction = v - lower;
    double rounded = lower;
    // At exactly one half only an odd lower neighbour moves up: 2.5 gives 2, 3.5 gives 4, and -2.5
    // has the floor -3 and gives -2.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(lower, 2.0) != 0.0))
    {
        rounded = lower + 1.0;
    }
    // Limited before the cast, because converting a double outside the int32_t range is undefined.
    if (rounded >= static_cast<double>(std::numeric_limits<int32_t>::max()))
    {
        return std::numeric_limits<int32_t>::max();
    }
    if (rounded <= static_cast<double>(std::numeric_limits<int32_t>::min()))
    {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(rounded);
}

void PlayerStats::SetEnergy(float value)
{
    if (value == _energy)
    {
        return;
    }
    _energy = value;
    const int32_t rounded = RoundEnergy(value);
    if (_tempEnergy == -1)
    {
        _tempEnergy = rounded;
        return;
    }
    // The exact value is already stored: going from 4.2 to 4.4 stays silent, while 4.6 rounds to 5
    // and raises Changed.
    if (rounded == _tempEnergy)
    {
        return;
    }
    _tempEnergy = rounded;
    Changed.Raise();
}

void PlayerStats::SetCoins(int32_t value)
{
    if (value == _coins)
    {
        return;
    }
    if (_log != nullptr)
    {
        _log->Info(Platform::Format("Set coins to {0}", value));
    }
    _coins = value;
    Changed.Raise();
}

void PlayerStats::SetXP(int32_t value)
{
    if (value == _xp)
    {
        return;
    }
    _xp = value;
    Changed.Raise();
}

void PlayerStats::SetPlayerLevel(int32_t value)
{
    if (value == _level)
    {
        return;
    }
    _level = value;
    Changed.Raise();
}

void PlayerStats::SetGems(int32_t value)
{
    if (value == _gems)
    {
        return;
    }
    _gems = value;
    Changed.Raise();
}

void PlayerStats::SetNextLevelThreshold(int32_t value)
{
    if (value == _nextLevelThreshold)
    {
        return;
    }
    _nextLevelThreshold = value;
    Changed.Raise();
}

void PlayerStats::Clear()
{
    TmpXp = 0;
    _level = 0;
    _gems = _initial._initialGems;
    _xp = _initial._initialXp;
    _energy = _initial._initialEnergy;
    _coins = _initial._initialCoins;
    // Handled last, so a listener called from here finds the other counters already reset.
    if (_nextLevelThreshold != 0)
    {
        _nextLevelThreshold = 0;
        Changed.Raise();
    }
}

} // namespace Hearthly::Merge
