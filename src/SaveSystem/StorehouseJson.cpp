/*
 * Converts the storehouse's items to JSON text and back. Writing takes each item from the board's
 * writer and changes its workshop dates to the script form. Reading undoes that form before
 * parsing, because new Date(n) is not valid JSON, then passes each element to the cell item
 * reader.
 */
#include "SaveSystem/StorehouseJson.h"

#include "GameModel/ICellItem.h"
#include "Platform/Json.h"
#include "Platform/LocalDateTime.h"
#include "SaveSystem/CellItemJsonReader.h"
#include "SaveSystem/GridJsonWriter.h"
#include "SaveSystem/SaveJsonChecks.h"

namespace Hearthly::Merge::Save
{

namespace
{
// Compared with the type tag on each attribute. If the two differ, the date stays in its ISO form.
constexpr const char* WorkshopTag = "Hearthly.Merge.Workshop, GameModel";

// The board writes ISO dates; this record holds the same instants as new Date(n).
void ToScriptDates(nlohmann::ordered_json& item)
{
    for (auto& attribute : item["Attributes"])
    {
        if (attribute.value(GridJsonWriter::TypeMember, std::string()) == WorkshopTag && attribute.contains("SaveTime"))
        {
            // Text that does not parse as an ISO date is left as it was.
            if (auto date = Platform::LocalDateTime::ParseIso(attribute["SaveTime"].get<std::string>()))
                attribute["SaveTime"] = date->ToScriptDate();
        }
        // A locker holds a whole item, which may have a workshop or another locker of its own, so
        // the walk goes down through each level.
        if (attribute.contains("LockedCellItem"))
            ToScriptDates(attribute["LockedCellItem"]);
    }
}
} // namespace

std::string StorehouseJson::Write(const std::vector<std::shared_ptr<ICellItem>>& items)
{
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const auto& item : items)
    {
        // Empty entries are dropped, so positions can shift: A, null, B is written as two
        // elements, with B at index 1.
        if (!item)
            continue;
        auto object = GridJsonWriter::CellItemToJson(*item, false);
        ToScriptDates(object);
        array.push_back(std::move(object));
    }
    // The script form is made on the finished text, since a JSON value cannot hold new Date(n).
    return Platform::Json::StringsToScriptDates(Platform::Json::Dump(array, 2));
}

std::optional<std::vector<std::shared_ptr<SavedCellItem>>> StorehouseJson::Read(std::string_view text,
                                                                                std::string_view source,
                                                                                const CellItemJsonReader& reader,
                                                                                std::string& error)
{
    auto parsed = SaveJsonChecks::Parse(Platform::Json::ScriptDatesToStrings(text), source, error);
    if (!parsed)
        return std::nullopt;
    // Exactly 10000 items still pass; 10001 are refused before any is read.
    if (!parsed->is_array() || parsed->size() > MaxItems)
    {
        error = std::string(source) + ": /: expected an array of items";
        return std::nullopt;
    }
    std::vector<std::shared_ptr<SavedCellItem>> items;
    for (size_t i = 0; i < parsed->size(); ++i)
    {
        std::string problem;
        // The fourth element gets the path "/3". One bad element refuses the whole record.
        auto item = reader.Read((*parsed)[i], "/" + std::to_string(i), problem);
        if (!item)
        {
            error = std::string(source) + ": " + problem;
            return std::nullopt;
        }
        items.push_back(std::move(item));
    }
    return items;
}

} // namespace Hearthly::Merge::Save
