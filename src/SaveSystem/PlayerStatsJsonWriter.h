#pragma once

#include "Platform/LocalDateTime.h"

#include <nlohmann/json.hpp>

#include <string>

namespace Hearthly::Merge
{
class PlayerStats;
}

namespace Hearthly::Merge::Save
{

// Writes the player's counters as the "PlayerInfo" record holds them: indented, every object
// tagged, so the root starts with "$type" and then SaveTime.
class PlayerStatsJsonWriter
{
public:
    PlayerStatsJsonWriter() = delete;

    static constexpr const char* TypeName = "Hearthly.Merge.PlayerStats, PlayerStats";
    // The record's asset name; readers ignore it.
    static constexpr const char* AssetName = "PlayerStats";

    // Stamps the record with the moment of writing (restore counts the time away from it), then
    // writes it.
    static std::string Write(PlayerStats& stats, const Platform::LocalDateTime& now);
    // The members as they stand, SaveTime included.
    static nlohmann::ordered_json ToJson(const PlayerStats& stats);
};

} // namespace Hearthly::Merge::Save
