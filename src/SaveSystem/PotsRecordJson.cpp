/*
 * Converts the pots of the cooking system to the text of their record and back. Writing walks the
 * pots, their elements and the items in them into ordered JSON. Reading runs the other way through
 * JsonReader objects that share one problem list: the helpers report what is wrong and carry on,
 * and only at the end does Accept decide whether the whole list of states stands. Apply hands the
 * states over only after that verdict, so a rejected record never reaches RestorePots.
 */
#include "SaveSystem/PotsRecordJson.h"

#include "CookingSystem/ICookingSystem.h"
#include "GameModel/CellItem.h"
#include "GameModel/CellItemFactory.h"
#include "GameModel/IMergable.h"
#include "Platform/Json.h"
#include "Platform/JsonReader.h"
#include "PotsModel/PotsModel.h"
#include "SaveSystem/GridJsonWriter.h"
#include "SaveSystem/RecordReading.h"

#include <cmath>
#include <memory>

namespace Hearthly::Merge::Save
{

using Json = nlohmann::ordered_json;

namespace
{

constexpr std::string_view TypePrefix = "Hearthly.Merge.";
constexpr std::string_view TypeSuffix = ", GameModel";

Json RecipeToJson(const Config::Recipe& recipe)
{
    Json object = Json::object();
    Json components = Json::array();
    for (const auto& component : recipe.Components)
    {
        Json c = Json::object();
        c["ItemId"] = static_cast<int32_t>(component.ItemId);
        c["Count"] = component.Count;
        components.push_back(std::move(c));
    }
    object["Components"] = std::move(components);
    object["CookTime"] = Platform::Json::FloatValue(recipe.CookTime);
    object["Price"] = Platform::Json::FloatValue(recipe.Price);
    object["Result"] = static_cast<int32_t>(recipe.Result);
    return object;
}

// Reads a number as an item kind and lets it through only if IsNamedItemId knows it, because the
// cast alone would also accept a number that no kind has.
std::optional<ItemId> ReadKind(const Platform::JsonReader& reader)
{
    auto value = reader.Int32();
    if (!value.has_value())
    {
        return std::nullopt;
    }
    const auto id = static_cast<ItemId>(*value);
    if (!IsNamedItemId(id))
    {
        reader.Report("not an item kind");
        return std::nullopt;
    }
    return id;
}

// Null gives nullopt without a report, since a pot without a recipe is written with the member
// left out. Past the first check a recipe comes back even when a kind or the cooking time was
// reported as bad; the report rejects the record later.
std::optional<Config::Recipe> ReadRecipe(const Platform::JsonReader& reader)
{
    if (reader.IsNull() || !reader.ExpectObject())
    {
        return std::nullopt;
    }
    Config::Recipe recipe;
    for (const auto& element : reader["Components"].OptionalElements())
    {
        if (!element.ExpectObject())
        {
            continue;
        }
        Config::RecipeComponent component;
        if (auto id = ReadKind(element["ItemId"]))
        {
            component.ItemId = *id;
        }
        component.Count = element["Count"].Int32(0);
        recipe.Components.push_back(component);
    }
    recipe.CookTime = reader["CookTime"].Float(0.0f);
    // A NaN is not below 0, so the sign test alone would let it pass; 0 itself is allowed.
    if (!std::isfinite(recipe.CookTime) || recipe.CookTime < 0.0f)
    {
        reader["CookTime"].Report("expected a cooking time of 0 or more");
    }
    recipe.Price = reader["Price"].Float(0.0f);
    if (auto result = ReadKind(reader["Result"]))
    {
        recipe.Result = *result;
    }
    return recipe;
}

// A fresh item of the factory with the saved kind and the saved attributes that an item in a pot
// can carry; the other attribute kinds are left off.
std::shared_ptr<ICellItem> ReadItem(const Platform::JsonReader& reader, CellItemFactory& factory)
{
    if (!reader.ExpectObject())
    {
        return nullptr;
    }
    auto id = ReadKind(reader["Id"]);
    if (!id.has_value())
    {
        return nullptr;
    }
    // Items are created while the record is still being read, so the factory has been called even
    // for a record that Accept rejects afterwards.
    auto item = factory.Create();
    item->Init(*id);
    for (const auto& attribute : reader["Attributes"].OptionalElements())
    {
        const auto type = attribute["$type"].String(std::string_view());
        // An attribute of another type is skipped without a report, so it does not reject the
        // record. The prefix holds no comma and the suffix starts with one, so the two cannot
        // overlap and the length computed below cannot go under zero.
        if (!type.starts_with(TypePrefix) || !type.ends_with(TypeSuffix))
        {
            continue;
        }
        // Cuts out the bare name: "Hearthly.Merge.Mergable, GameModel" has 34 characters, and
        // taking off 15 and 11 leaves the 8 of "Mergable".
        const std::string_view name =
            std::string_view(type).substr(TypePrefix.size(), type.size() - TypePrefix.size() - TypeSuffix.size());
        if (name == "Draggable")
        {
            item->MakeDraggable();
        }
        else if (name == "Mergable")
        {
            const int32_t level = attribute["Level"].Int32(1);
            item->MakeMergable()->SetLevel(level);
        }
        else if (name == "MergableProduct")
        {
            item->MakeMergableProduct();
        }
        else if (name == "StorehouseItem")
        {
            item->MakeStorehouseItem();
        }
        else if (name == "CollectableResource")
        {
            item->MakeCollectableResource();
        }
        else if (name == "PotAttribute")
        {
            item->MakePot();
        }
    }
    // Not announced as completed: a restored item is no new product for the tasks that count them.
    return item;
}

} // namespace

std::string PotsRecordJson::Write(const PotsModel& pots)
{
    Json list = Json::array();
    for (const auto& pot : pots.Pots())
    {
        list.push_back(ToJson(*pot));
    }
    return Platform::Json::Dump(list, 2);
}

Json PotsRecordJson::ToJson(const Pot& pot)
{
    Json object = Json::object();
    object["_startCookingTime"] = pot.StartCookingTime().ToIsoString();
    Json elements = Json::object();
    for (const auto& element : pot.Elements())
    {
        Json items = Json::array();
        for (const auto& item : element.Items)
        {
            items.push_back(GridJsonWriter::CellItemToJson(*item, false));
        }
        // The list is keyed by the kind's name; Read turns the name back into a kind and compares
        // it with the Id of each item in the list.
        elements[ItemIdToName(element.Id)] = std::move(items);
    }
    object["Elements"] = std::move(elements);
    // A member left out here reads back as null, which Read takes as no pot item; the same goes
    // for the recipe below.
    if (pot.PotCellItem() != nullptr)
    {
        object["PotCellItem"] = GridJsonWriter::CellItemToJson(*pot.PotCellItem(), true);
    }
    if (pot.Recipe().has_value())
    {
        object["Recipe"] = RecipeToJson(*pot.Recipe());
    }
    object["IsCooking"] = pot.IsCooking();
    object["SpeedupPrice"] = pot.SpeedupPrice();
    object["RemainUpgradeTime"] = pot.RemainUpgradeTime();
    return object;
}

std::optional<std::vector<Pot::State>> PotsRecordJson::Read(std::string_view text, CellItemFactory& factory,
                                                            Platform::ILog& log)
{
    auto parsed = RecordReading::Parse(text, Key, log);
    if (!parsed.has_value())
    {
        return std::nullopt;
    }
    std::vector<std::string> problems;
    Platform::JsonReader root(*parsed, Key, problems);
    std::vector<Pot::State> pots;
    for (const auto& element : root.Elements())
    {
        if (!element.ExpectObject())
        {
            continue;
        }
        Pot::State state;
        state._startCookingTime = RecordReading::Date(element["_startCookingTime"]);
        const auto elements = element["Elements"];
        if (!elements.IsNull() && elements.ExpectObject())
        {
            for (const auto& [name, items] : elements.Members())
            {
                auto kind = TryParseItemIdName(name);
                if (!kind.has_value())
                {
                    items.Report("not an item kind name");
                    continue;
                }
                Pot::Element contents{*kind, {}};
                for (const auto& saved : items.Elements())
                {
                    auto item = ReadItem(saved, factory);
                    if (item == nullptr)
                    {
                        continue;
                    }
                    // The key and the item's own kind must agree; an item under the wrong key is
                    // reported, not moved to the list of its kind.
                    if (item->Id() != *kind)
                    {
                        saved["Id"].Report("item of another kind than its list");
                        continue;
                    }
                    contents.Items.push_back(std::move(item));
                }
                // An empty list, or one whose items were all turned down, adds no element to the
                // state.
                if (!contents.Items.empty())
                {
                    state.Elements.push_back(std::move(contents));
                }
            }
        }
        if (const auto potItem = element["PotCellItem"]; !potItem.IsNull())
        {
            state.PotCellItem = ReadItem(potItem, factory);
        }
        state.Recipe = ReadRecipe(element["Recipe"]);
        state.IsCooking = element["IsCooking"].Bool(false);
        state.SpeedupPrice = element["SpeedupPrice"].Int32(0);
        state.RemainUpgradeTime = element["RemainUpgradeTime"].Int32(0);
        // A pot may hold a recipe without cooking, but not cook without one: IsCooking true with
        // Recipe absent or null rejects the record.
        if (state.IsCooking && !state.Recipe.has_value())
        {
            element["Recipe"].Report("a cooking pot needs its recipe");
        }
        pots.push_back(std::move(state));
    }
    // Pots with reported problems are in the vector by now, so it may be handed out only once
    // Accept has found no problems.
    if (!RecordReading::Accept(problems, Key, log))
    {
        return std::nullopt;
    }
    return pots;
}

bool PotsRecordJson::Apply(std::string_view text, ICookingSystem& cooking, CellItemFactory& factory,
                           Platform::ILog& log)
{
    auto pots = Read(text, factory, log);
    if (!pots.has_value())
    {
        return false;
    }
    cooking.RestorePots(std::move(*pots));
    return true;
}

} // namespace Hearthly::Merge::Save
