/*
 * Turns the text of the player's record into a SavedPlayerStats and works out the energy gained
 * since it was saved. Read goes from a size- and depth-limited parse to the object root and then
 * member by member, stopping at the first failure with its reason in error. The values gather in a
 * local struct, so the caller gets a complete record or nullopt, never a half-filled one.
 * EnergyAfter is a separate step on such a record and leaves it unchanged.
 */
#include "SaveSystem/PlayerStatsJsonReader.h"

#include "Platform/ElapsedTime.h"
#include "SaveSystem/SaveJsonChecks.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Hearthly::Merge::Save
{

std::optional<SavedPlayerStats> PlayerStatsJsonReader::Read(std::string_view text, std::string_view source,
                                                            std::string& error)
{
    auto parsed = SaveJsonChecks::Parse(text, source, error);
    if (!parsed)
        return std::nullopt;
    if (!parsed->is_object())
    {
        error = std::string(source) + ": /: expected an object";
        return std::nullopt;
    }
    const auto& json = *parsed;
    SavedPlayerStats saved;
    constexpr int64_t Max = std::numeric_limits<int32_t>::max();
    if (!SaveJsonChecks::Int(json, "TmpXp", 0, Max, saved.TmpXp, source, error) ||
        !SaveJsonChecks::Int(json, "NextLevelThreshold", 0, Max, saved.NextLevelThreshold, source, error) ||
        !SaveJsonChecks::Int(json, "XP", 0, Max, saved.XP, source, error) ||
        !SaveJsonChecks::Int(json, "PlayerLevel", 0, MaxLevel, saved.PlayerLevel, source, error) ||
        !SaveJsonChecks::Int(json, "Coins", 0, Max, saved.Coins, source, error) ||
        !SaveJsonChecks::Int(json, "Gems", 0, Max, saved.Gems, source, error))
        return std::nullopt;
    if (const auto energy = json.find("Energy"); energy != json.end() && !energy->is_null())
    {
        // get<double>() would throw on a text or an object, so -1 stands in there and the test
        // below turns it down.
        const double value = energy->is_number() ? energy->get<double>() : -1.0;
        if (!energy->is_number() || !std::isfinite(value) || value < 0.0 || value > MaxEnergy)
        {
            error = std::string(source) + ": /Energy: out of range";
            return std::nullopt;
        }
        saved.Energy = static_cast<float>(value);
    }
    if (const auto time = json.find("SaveTime"); time != json.end() && !time->is_null())
    {
        auto date = time->is_string() ? Platform::LocalDateTime::ParseIso(time->get_ref<const std::string&>())
                                      : std::nullopt;
        if (!date)
        {
            error = std::string(source) + ": /SaveTime: not a date";
            return std::nullopt;
        }
        saved.SaveTime = *date;
    }
    return saved;
}

float PlayerStatsJsonReader::EnergyAfter(const SavedPlayerStats& saved, const Platform::LocalDateTime& now)
{
    // Returning early matters above 100: a saved energy of 150 stays 150, whereas the min below
    // would cut it to 100.
    if (saved.Energy >= 100.0f || saved.SaveTime == Platform::LocalDateTime::MinValue())
        return saved.Energy;
    const double minutes = static_cast<double>(Platform::ElapsedTime::Ticks(saved.SaveTime, now)) /
                           static_cast<double>(Platform::LocalDateTime::TicksPerSecond * 60);
    // Energy 40 after 90 minutes gives 40 + 45 = 85; after 150 minutes it would be 115 and is held
    // at 100.
    return static_cast<float>(std::min(100.0, static_cast<double>(saved.Energy) + 0.5 * minutes));
}

} // namespace Hearthly::Merge::Save
