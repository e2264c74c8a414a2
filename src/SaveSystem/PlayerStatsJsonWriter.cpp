/*
 * Turns the live player stats into the text of their record: Write sets SaveTime on the stats
 * object itself, then dumps what ToJson builds from it.
 */
#include "SaveSystem/PlayerStatsJsonWriter.h"

#include "Platform/Json.h"
#include "PlayerStats/PlayerStats.h"

namespace Hearthly::Merge::Save
{

std::string PlayerStatsJsonWriter::Write(PlayerStats& stats, const Platform::LocalDateTime& now)
{
    stats.SaveTime = now;
    return Platform::Json::Dump(ToJson(stats), 2);
}

nlohmann::ordered_json PlayerStatsJsonWriter::ToJson(const PlayerStats& stats)
{
    // ordered_json keeps the order of insertion, so the assignments below fix the member order in
    // the text; plain json would sort them by name.
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    object["$type"] = TypeName;
    object["SaveTime"] = stats.SaveTime.ToIsoString();
    object["TmpXp"] = stats.TmpXp;
    object["NextLevelThreshold"] = stats.NextLevelThreshold();
    object["Energy"] = Platform::Json::FloatValue(stats.Energy());
    object["XP"] = stats.XP();
    object["PlayerLevel"] = stats.PlayerLevel();
    object["Coins"] = stats.Coins();
    object["Gems"] = stats.Gems();
    object["name"] = AssetName;
    object["hideFlags"] = 0;
    return object;
}

} // namespace Hearthly::Merge::Save
