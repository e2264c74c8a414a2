#include "SaveSystem/PlayerStatsJsonWriter.h"

#include "Platform/Json.h"
#include "PlayerStats/PlayerStats.h"

#include <array>
#include <charconv>

namespace Hearthly::Merge::Save
{

std::string PlayerStatsJsonWriter::Write(PlayerStats& stats, const Platform::LocalDateTime& now)
{
    stats.SaveTime = now;
    // The text of ToJson's value dumped with an indent of 2, written straight: a save point writes
    // it at every change of the counters, and its members are fixed names, plain texts and numbers.
    // The energy, a real number, is still written by the JSON library, digit for digit as before.
    std::string out;
    out.reserve(360);
    std::array<char, 12> digits{};
    auto number = [&out, &digits](const char* member, int32_t value)
    {
        out += ",\n  \"";
        out += member;
        out += "\": ";
        const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), value);
        out.append(digits.data(), written.ptr);
    };
    out += "{\n  \"$type\": \"";
    out += TypeName;
    out += "\",\n  \"SaveTime\": \"";
    out += stats.SaveTime.ToIsoString();
    out += '"';
    number("TmpXp", stats.TmpXp);
    number("NextLevelThreshold", stats.NextLevelThreshold());
    out += ",\n  \"Energy\": ";
    out += nlohmann::ordered_json(Platform::Json::FloatValue(stats.Energy())).dump();
    number("XP", stats.XP());
    number("PlayerLevel", stats.PlayerLevel());
    number("Coins", stats.Coins());
    number("Gems", stats.Gems());
    out += ",\n  \"name\": \"";
    out += AssetName;
    out += '"';
    number("hideFlags", 0);
    out += "\n}";
    return out;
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
