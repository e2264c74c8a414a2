/*
 * Collects what the services would save into one JSON object, using the save system's own writers.
 * Describe takes the houses, pots, characters, player and storehouse in turn, and Stamp puts the
 * caller's time into the house, character and player records. The object is an ordered one, so the
 * keys come out in the order they are assigned.
 */
#include "RecordsDump.h"

#include "Buildings/BuildingConfig.h"
#include "Buildings/IBuildingsService.h"
#include "FeedingSystem/CharacterModel.h"
#include "FeedingSystem/IFeedingSystem.h"
#include "GameModel/ICellItem.h"
#include "Platform/Json.h"
#include "PotsModel/PotsModel.h"
#include "SaveSystem/BuildingsRecordJson.h"
#include "SaveSystem/FeedingRecordJson.h"
#include "SaveSystem/GridJsonWriter.h"
#include "SaveSystem/PlayerStatsJsonWriter.h"
#include "SaveSystem/PotsRecordJson.h"
#include "Storehouse/IStorehouse.h"

namespace Hearthly::Merge::App
{

namespace
{

// Replaces a SaveTime that is already there and never adds one; a record that is not an object, or
// has no such field, passes through unchanged.
void Stamp(nlohmann::ordered_json& record, const Platform::LocalDateTime& now)
{
    if (record.is_object() && record.contains("SaveTime"))
    {
        record["SaveTime"] = now.ToIsoString();
    }
}

} // namespace

nlohmann::ordered_json RecordsDump::StorehouseRecord(const IStorehouse& storehouse)
{
    // Starts as an array, so an empty storehouse gives [] and not null.
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    for (const auto& item : storehouse.Resources())
    {
        // Empty entries are left out, so positions can shift: item, null, item gives a list of
        // two.
        if (item != nullptr)
        {
            items.push_back(Save::GridJsonWriter::CellItemToJson(*item, false));
        }
    }
    return items;
}

nlohmann::ordered_json RecordsDump::Describe(const PlayerStats& stats, const IStorehouse& storehouse,
                                             const IBuildingsService& buildings, const PotsModel& pots,
                                             const IFeedingSystem& feeding, const Platform::LocalDateTime& now)
{
    nlohmann::ordered_json records = nlohmann::ordered_json::object();
    nlohmann::ordered_json houses = nlohmann::ordered_json::array();
    for (const BuildingConfig* house : buildings.Houses())
    {
        auto record = Save::BuildingsRecordJson::ToJson(house->Model());
        Stamp(record, now);
        houses.push_back(std::move(record));
    }
    records[Save::BuildingsRecordJson::Key] = std::move(houses);
    // The pots writer's output is parsed back so that it nests as JSON like the other records. If
    // parsing fails, the key is still written, with null as its value.
    auto potsRecord = Platform::Json::ParseOrdered(Save::PotsRecordJson::Write(pots), Save::PotsRecordJson::Key);
    records[Save::PotsRecordJson::Key] = potsRecord.has_value() ? std::move(*potsRecord) : nlohmann::ordered_json(nullptr);
    nlohmann::ordered_json characters = nlohmann::ordered_json::array();
    for (const CharacterModel* character : feeding.Characters())
    {
        auto record = Save::FeedingRecordJson::ToJson(*character);
        Stamp(record, now);
        characters.push_back(std::move(record));
    }
    records[Save::FeedingRecordJson::Key] = std::move(characters);
    auto player = Save::PlayerStatsJsonWriter::ToJson(stats);
    Stamp(player, now);
    // This key and the next are spelled out here, not taken from a writer's Key, so a change of
    // store key must be repeated here.
    records["PlayerInfo_1.07"] = std::move(player);
    records["Storehouse_1.07"] = StorehouseRecord(storehouse);
    return records;
}

} // namespace Hearthly::Merge::App
