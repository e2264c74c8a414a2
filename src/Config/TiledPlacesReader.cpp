/*
 * Turns the point objects of one Tiled object layer into LevelPlace entries. Read first checks
 * what concerns the whole layer (the list, its length, the tile size) and returns at the first
 * failure there. After that each object is judged by itself: a bad one is reported and skipped
 * while the rest are still read. An entry is appended only after its last check, so the output
 * list receives no half-filled place.
 */
#include "Config/TiledPlacesReader.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace Hearthly::Merge::Config
{

namespace
{

// A missing name and a value that is no string both give an empty string, so callers need only one
// test.
std::string TextOf(const nlohmann::json& object, const char* name)
{
    auto found = object.find(name);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// Whole and fractional JSON numbers both pass, so 64 and 64.5 are read alike; anything else, or a
// value that is not finite, gives no number.
std::optional<double> NumberOf(const nlohmann::json& object, const char* name)
{
    auto found = object.find(name);
    if (found == object.end() || !found->is_number())
    {
        return std::nullopt;
    }
    const double value = found->get<double>();
    return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

// The value of a custom property, or nullptr.
const nlohmann::json* Property(const nlohmann::json& object, std::string_view name)
{
    auto properties = object.find("properties");
    if (properties == object.end() || !properties->is_array())
    {
        return nullptr;
    }
    // Tiled stores custom properties as a list of name and value objects, so they are searched in
    // order and the first match wins. The returned pointer leads into the layer's JSON and lives
    // only as long as that does.
    for (const auto& property : *properties)
    {
        if (property.is_object() && TextOf(property, "name") == name && property.contains("value"))
        {
            return &property["value"];
        }
    }
    return nullptr;
}

} // namespace

void TiledPlacesReader::Read(const nlohmann::json& layer, const std::string& mapFile, const std::string& place,
                             int mapHeight, int tileWidth, int tileHeight, std::vector<LevelPlace>& places,
                             ContentProblems& problems)
{
    auto objects = layer.find("objects");
    if (objects == layer.end() || !objects->is_array())
    {
        problems.Add(mapFile, place + "/objects", "expected a list of objects");
        return;
    }
    if (objects->size() > MaxPlaces)
    {
        problems.Add(mapFile, place + "/objects", "too many places (at most " + std::to_string(MaxPlaces) + ")");
        return;
    }
    // Tested before the loop because each position is divided by both sizes.
    if (tileWidth <= 0 || tileHeight <= 0)
    {
        problems.Add(mapFile, "/tilewidth", "the places need the map's tile width and height, whole numbers from 1");
        return;
    }
    for (std::size_t i = 0; i < objects->size(); ++i)
    {
        const auto& object = (*objects)[i];
        const std::string at = place + "/objects/" + std::to_string(i);
        if (!object.is_object())
        {
            problems.Add(mapFile, at, "expected an object");
            continue;
        }
        if (object.value("point", false) != true)
        {
            problems.Add(mapFile, at, "a place is a point object");
            continue;
        }
        const auto x = NumberOf(object, "x");
        const auto y = NumberOf(object, "y");
        if (!x || !y || std::abs(*x) > 1e6 || std::abs(*y) > 1e6)
        {
            problems.Add(mapFile, at, "expected the point's x and y in pixels");
            continue;
        }
        // The older key is looked at only when "class" is missing, empty or not a string.
        std::string kind = TextOf(object, "class");
        if (kind.empty())
        {
            kind = TextOf(object, "type");
        }
        // With a map 10 tiles high and 64-pixel tiles, a point at x 96, y 160 lands at 96 / 64 =
        // 1.5 and 10 - 160 / 64 = 7.5. The division is done in double, so the fraction of a cell
        // is kept.
        LevelPlace entry;
        entry.Place = at;
        // Tiled counts pixels from the top left; cells count from the bottom left.
        entry.Position = {static_cast<float>(*x / tileWidth), static_cast<float>(mapHeight - *y / tileHeight), 0.0f};
        const std::string name = TextOf(object, "name");
        if (kind == "House" || kind == "Basket")
        {
            entry.What = kind == "House" ? LevelPlace::Kind::House : LevelPlace::Kind::Basket;
            auto house = TryParseHouseIdName(name);
            if (!house)
            {
                problems.Add(mapFile, at + "/name",
                             "\"" + name + "\" is no house (SheriffHouse, Storage, FishFarm, CowFarm, ChickenCoop)");
                continue;
            }
            entry.House = *house;
        }
        else if (kind == "Cloud")
        {
            entry.What = LevelPlace::Kind::Cloud;
            const nlohmann::json* level = Property(object, "level");
            // The null and type tests must come before get. The range is tested on 64 bits, before
            // the cast below: 4294967297 would otherwise wrap to 1 and pass as a valid level.
            if (level == nullptr || !level->is_number_integer() || level->get<int64_t>() < 1 ||
                level->get<int64_t>() > 1000)
            {
                problems.Add(mapFile, at + "/properties",
                             "a cloud needs an int property \"level\" from 1, the player level that lifts it");
                continue;
            }
            entry.RequiredLevel = static_cast<int32_t>(level->get<int64_t>());
            // The sprite is optional: without a string here the entry keeps its default and no
            // problem is reported.
            if (const nlohmann::json* sprite = Property(object, "sprite"); sprite != nullptr && sprite->is_string())
            {
                entry.Sprite = sprite->get<std::string>();
            }
        }
        else
        {
            problems.Add(mapFile, at + "/class", "unknown place \"" + kind + "\" (expected House, Basket or Cloud)");
            continue;
        }
        places.push_back(std::move(entry));
    }
}

} // namespace Hearthly::Merge::Config
