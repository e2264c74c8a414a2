/*
 * Converts the characters' feeding state to a JSON array and back, including the current dish and
 * its rewards. Write stamps the live models and serialises them through ToJson. Read builds
 * separate CharacterRecord values instead, which Apply hands to RestoreCharacters, so no live
 * character changes while the text is still being checked.
 */
#include "SaveSystem/FeedingRecordJson.h"

#include "FeedingSystem/CharacterModel.h"
#include "FeedingSystem/IFeedingSystem.h"
#include "Platform/Json.h"
#include "Platform/JsonReader.h"
#include "SaveSystem/RecordReading.h"

namespace Hearthly::Merge::Save
{

using Json = nlohmann::ordered_json;

namespace
{

// The dish is written in full, with count and rewards, so reading it back needs no lookup in the
// food config.
Json DishToJson(const Config::FoodConfig& dish)
{
    Json object = Json::object();
    object["ItemId"] = static_cast<int32_t>(dish.ItemId);
    object["Count"] = dish.Count;
    Json rewards = Json::array();
    for (const auto& reward : dish.Rewards)
    {
        Json r = Json::object();
        r["ItemId"] = static_cast<int32_t>(reward.ItemId);
        r["Count"] = reward.Count;
        r["Level"] = reward.Level;
        rewards.push_back(std::move(r));
    }
    object["Rewards"] = std::move(rewards);
    return object;
}

// Nullopt stands for no current dish, which ToJson writes as null.
std::optional<Config::FoodConfig> ReadDish(const Platform::JsonReader& reader)
{
    if (reader.IsNull())
    {
        return std::nullopt;
    }
    if (!reader.ExpectObject())
    {
        return std::nullopt;
    }
    Config::FoodConfig dish;
    // Int32 without a fallback gives an optional: when it is empty, dish.ItemId keeps its initial
    // value.
    if (auto id = reader["ItemId"].Int32())
    {
        dish.ItemId = static_cast<ItemId>(*id);
    }
    dish.Count = reader["Count"].Int32(1);
    for (const auto& element : reader["Rewards"].OptionalElements())
    {
        if (!element.ExpectObject())
        {
            continue;
        }
        Config::TaskResource reward;
        reward.ItemId = static_cast<ItemId>(element["ItemId"].Int32(0));
        reward.Count = element["Count"].Int32(1);
        reward.Level = element["Level"].Int32(1);
        dish.Rewards.push_back(reward);
    }
    return dish;
}

} // namespace

std::string FeedingRecordJson::Write(IFeedingSystem& feeding, const Platform::LocalDateTime& now)
{
    Json list = Json::array();
    for (auto* model : feeding.Characters())
    {
        // Stamped before ToJson, which writes SaveTime; otherwise the text would carry the time of
        // the previous save.
        model->SaveTime = now;
        list.push_back(ToJson(*model));
    }
    return Platform::Json::Dump(list);
}

Json FeedingRecordJson::ToJson(const CharacterModel& model)
{
    Json object = Json::object();
    // The countdown is written twice, here and as CurrentTimeToStarve. Read takes it from this
    // member, so this is the one that a restore depends on.
    object["_currentTimeToStarve"] = model.CurrentTimeToStarve();
    object["SaveTime"] = model.SaveTime.ToIsoString();
    object["IsRewardsTaken"] = model.IsRewardsTaken();
    object["CurrentTimeToStarve"] = model.CurrentTimeToStarve();
    object["CurrentDish"] = model.CurrentDish().has_value() ? DishToJson(*model.CurrentDish()) : Json(nullptr);
    object["IsHungry"] = model.IsHungry();
    return object;
}

std::optional<std::vector<CharacterRecord>> FeedingRecordJson::Read(std::string_view text, Platform::ILog& log)
{
    auto parsed = RecordReading::Parse(text, Key, log);
    if (!parsed.has_value())
    {
        return std::nullopt;
    }
    std::vector<std::string> problems;
    Platform::JsonReader root(*parsed, Key, problems);
    std::vector<CharacterRecord> records;
    for (const auto& element : root.Elements())
    {
        if (!element.ExpectObject())
        {
            continue;
        }
        CharacterRecord record;
        record._currentTimeToStarve = element["_currentTimeToStarve"].Int32(0);
        record.SaveTime = RecordReading::Date(element["SaveTime"]);
        // The fallback is true, so a record without this flag counts its rewards as already taken.
        record.IsRewardsTaken = element["IsRewardsTaken"].Bool(true);
        record.CurrentDish = ReadDish(element["CurrentDish"]);
        record.IsHungry = element["IsHungry"].Bool(false);
        records.push_back(std::move(record));
    }
    // One decision covers the whole list, so a caller never gets just some of the characters.
    if (!RecordReading::Accept(problems, Key, log))
    {
        return std::nullopt;
    }
    return records;
}

bool FeedingRecordJson::Apply(std::string_view text, IFeedingSystem& feeding, const Platform::LocalDateTime& now,
                              Platform::ILog& log)
{
    auto records = Read(text, log);
    if (!records.has_value())
    {
        return false;
    }
    // Reached only with an accepted list; a rejected one leaves the characters as they were.
    feeding.RestoreCharacters(std::move(*records), now);
    return true;
}

} // namespace Hearthly::Merge::Save
