#pragma once

#include "Config/PlayerStatsConfig.h"
#include "Platform/Event.h"
#include "Platform/LocalDateTime.h"

#include <cstdint>

namespace Hearthly::Platform
{
class ILog;
}

namespace Hearthly::Merge
{

// The player's counters: the record the save system writes and restores. Workshops and
// obstacles write its energy directly; everything else goes through IPlayerInfo.
//
// Setters store a different value and raise Changed; an equal value does nothing.
// Energy is told to listeners only when its rounded value changes, and never on the
// first assignment (the rounded value is remembered in _tempEnergy, -1 until then).
class PlayerStats
{
public:
    // A fresh game: the initial counters, level 0, no threshold yet.
    explicit PlayerStats(const Config::PlayerStatsConfig& config = {}, Platform::ILog* log = nullptr);
    PlayerStats(const PlayerStats&) = delete;
    PlayerStats& operator=(const PlayerStats&) = delete;

    float Energy() const { return _energy; }
    void SetEnergy(float value);

    int32_t Coins() const { return _coins; }
    // Also logs "Set coins to {0}".
    void SetCoins(int32_t value);

    int32_t XP() const { return _xp; }
    void SetXP(int32_t value);

    int32_t PlayerLevel() const { return _level; }
    void SetPlayerLevel(int32_t value);

    int32_t Gems() const { return _gems; }
    void SetGems(int32_t value);

    int32_t NextLevelThreshold() const { return _nextLevelThreshold; }
    void SetNextLevelThreshold(int32_t value);

    // Written silently.
    int32_t TmpXp = 0;
    Platform::LocalDateTime SaveTime;

    // The energy last told to listeners, rounded; -1 before the first assignment.
    int32_t TempEnergy() const { return _tempEnergy; }

    // Back to a fresh game without events, except Changed when the threshold was set.
    void Clear();

    const Config::PlayerStatsConfig& InitialValues() const { return _initial; }

    // Energy rounded to the nearest whole number, halves to the even neighbour.
    static int32_t RoundEnergy(float value);

    Platform::Event<> Changed;

private:
    Config::PlayerStatsConfig _initial;
    Platform::ILog* _log;

    float _energy = 0.0f;
    int32_t _coins = 0;
    int32_t _xp = 0;
    int32_t _level = 0;
    int32_t _gems = 0;
    int32_t _nextLevelThreshold = 0;
    int32_t _tempEnergy = -1;
};

} // namespace Hearthly::Merge
