#pragma once

#include "Platform/LocalDateTime.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Hearthly::Merge::Save
{

// The counters as the "PlayerInfo" record holds them, read back.
struct SavedPlayerStats
{
    Platform::LocalDateTime SaveTime;
    int32_t TmpXp = 0;
    int32_t NextLevelThreshold = 0;
    float Energy = 0.0f;
    int32_t XP = 0;
    int32_t PlayerLevel = 0;
    int32_t Coins = 0;
    int32_t Gems = 0;
};

// Reads the player's record. Members may come in any order, "$type", "name" and "hideFlags" are
// ignored; a missing member keeps its default; a member of the wrong type or out of range (negative
// counters, a level past 1000, energy that is not a finite number) rejects the whole record.
class PlayerStatsJsonReader
{
public:
    PlayerStatsJsonReader() = delete;

    static constexpr float MaxEnergy = 1'000'000.0f;
    static constexpr int32_t MaxLevel = 1000;

    static std::optional<SavedPlayerStats> Read(std::string_view text, std::string_view source, std::string& error);
    // Energy after the time away: unchanged at 100 or more, else 0.5 a minute (fractions counted)
    // since SaveTime, at most 100. A SaveTime never set adds nothing.
    static float EnergyAfter(const SavedPlayerStats& saved, const Platform::LocalDateTime& now);
};

} // namespace Hearthly::Merge::Save
