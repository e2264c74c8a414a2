/*
 * Reads a Tiled JSON map into a LevelMap by turning the tile numbers of its layers into sprite
 * names. Read checks the map's form and size first, then loads the tilesets, and only then walks
 * the layers, because the cells need both the width and the sorted tilesets. A problem with the
 * map's frame or a tileset's entry stops the reading with false. A problem inside a tileset's
 * tiles, a layer or a cell is noted and skipped, so one run reports as many as it can.
 */
#include "Config/TiledMapReader.h"

#include "Config/ContentJsonFile.h"
#include "Config/TiledPlacesReader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <optional>

namespace Hearthly::Merge::Config
{

namespace
{

// Tiled keeps flip and rotation flags in the top bits of a gid; the game does not draw them.
constexpr uint32_t TileFlagsMask = 0xF0000000u;

// A tileset covers the gids from its first one up to the first gid of the next tileset; no upper
// end is stored. A gid past its last tile is therefore noticed only because Sprites has no entry
// for it.
struct Tileset
{
    uint32_t FirstGid = 0;
    // Used in problem messages only; for an external tileset it is the file name as the map gives
    // it.
    std::string Name;
    // Local tile id -> sprite name (tiles without the property are absent).
    std::map<uint32_t, std::string> Sprites;
};

// A member's text, or the fallback when it is absent or not a text (nlohmann's value() would throw).
std::string TextOr(const nlohmann::json& object, const char* name, std::string fallback)
{
    auto it = object.find(name);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::move(fallback);
}

// An absent member or one that is not a boolean counts as false.
bool IsTrue(const nlohmann::json& object, const char* name)
{
    auto it = object.find(name);
    return it != object.end() && it->is_boolean() && it->get<bool>();
}

std::optional<uint32_t> ReadUnsigned(const nlohmann::json& value)
{
    // Floating-point numbers are refused even when whole, such as 3.0. A signed value is tested
    // for being negative first, since the conversion to unsigned would turn -1 into a huge number.
    if (value.is_number_unsigned() || (value.is_number_integer() && value.get<int64_t>() >= 0))
    {
        uint64_t v = value.get<uint64_t>();
        // Larger numbers are refused here because the cast would silently keep just their low 32
        // bits.
        if (v <= 0xFFFFFFFFull)
        {
            return static_cast<uint32_t>(v);
        }
    }
    return std::nullopt;
}

// Reads the tiles of a tileset object (embedded in the map or the root of a .tsj).
void ReadTiles(const nlohmann::json& tileset, const std::string& file, const std::string& pointer, Tileset& out,
               ContentProblems& problems)
{
    auto tiles = tileset.find("tiles");
    // Tiled lists only tiles that carry extra data, so a tileset without the list is valid and
    // simply has no sprites.
    if (tiles == tileset.end())
    {
        return;
    }
    if (!tiles->is_array())
    {
        problems.Add(file, pointer + "/tiles", "expected a list of tiles");
        return;
    }
    for (std::size_t i = 0; i < tiles->size(); ++i)
    {
        const auto& tile = (*tiles)[i];
        std::string place = pointer + "/tiles/" + std::to_string(i);
        if (!tile.is_object())
        {
            problems.Add(file, place, "expected a tile object");
            continue;
        }
        auto id = tile.find("id");
        std::optional<uint32_t> localId = id != tile.end() ? ReadUnsigned(*id) : std::nullopt;
        if (!localId)
        {
            problems.Add(file, place + "/id", "expected the tile's id, a whole number from 0");
            continue;
        }
        auto properties = tile.find("properties");
        if (properties == tile.end())
        {
            continue;
        }
        if (!properties->is_array())
        {
            problems.Add(file, place + "/properties", "expected a list of properties");
            continue;
        }
        for (std::size_t p = 0; p < properties->size(); ++p)
        {
            const auto& property = (*properties)[p];
            if (!property.is_object() || TextOr(property, "name", "") != "sprite")
            {
                continue;
            }
            auto value = property.find("value");
            if (value == property.end() || !value->is_string() || value->get_ref<const std::string&>().empty())
            {
                problems.Add(file, place + "/properties/" + std::to_string(p),
                             "the \"sprite\" property must be a non-empty text");
                continue;
            }
            // If a tile id or its "sprite" property is repeated, the last value wins.
            out.Sprites[*localId] = value->get<std::string>();
        }
    }
}

// Keeps the trailing slash, so a file name can be appended directly: "maps/A.json" gives "maps/",
// and "A.json" gives an empty text.
std::string ParentFolder(const std::string& file)
{
    auto slash = file.rfind('/');
    return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

// Stops at the first entry it can't use, since a missing tileset would shift its gids onto a
// neighbour. Problems found by ReadTiles do not make it fail.
bool ReadTilesets(const std::filesystem::path& root, const std::string& mapFile, const nlohmann::json& document,
                  std::vector<Tileset>& tilesets, ContentProblems& problems)
{
    auto list = document.find("tilesets");
    if (list == document.end() || !list->is_array() || list->empty())
    {
        problems.Add(mapFile, "/tilesets", "expected a list of tilesets");
        return false;
    }
    for (std::size_t i = 0; i < list->size(); ++i)
    {
        const auto& entry = (*list)[i];
        std::string place = "/tilesets/" + std::to_string(i);
        if (!entry.is_object())
        {
            problems.Add(mapFile, place, "expected a tileset object");
            return false;
        }
        auto firstGid = entry.find("firstgid");
        std::optional<uint32_t> gid = firstGid != entry.end() ? ReadUnsigned(*firstGid) : std::nullopt;
        // Zero is refused because gid 0 means an empty cell.
        if (!gid || *gid == 0)
        {
            problems.Add(mapFile, place + "/firstgid", "expected a whole number from 1");
            return false;
        }
        Tileset tileset;
        tileset.FirstGid = *gid;
        auto source = entry.find("source");
        // An entry without a source holds its tiles itself; otherwise they are in the named file,
        // and the map entry supplies just the first gid.
        if (source == entry.end())
        {
            tileset.Name = TextOr(entry, "name", "tileset " + std::to_string(i));
            ReadTiles(entry, mapFile, place, tileset, problems);
        }
        else
        {
            if (!source->is_string())
            {
                problems.Add(mapFile, place + "/source", "expected the tileset's file name");
                return false;
            }
            const auto& name = source->get_ref<const std::string&>();
            // The name is tested as written, before the map's folder is put in front of it, and a
            // refused name is never opened.
            if (!ContentJsonFile::IsSafeRelativePath(name))
            {
                problems.Add(mapFile, place + "/source",
                             "tileset path \"" + name + "\" must be relative and stay inside the content folder");
                return false;
            }
            // The length test must come first: for a shorter name the subtraction would wrap
            // around and substr would throw. The comparison is case-sensitive.
            if (name.size() < 4 || name.substr(name.size() - 4) != ".tsj")
            {
                problems.Add(mapFile, place + "/source", "only JSON tilesets (.tsj) are read, not \"" + name + "\"");
                return false;
            }
            // Tileset names are relative to the map's folder: "B.tsj" in "maps/A.json" becomes
            // "maps/B.tsj" under root.
            std::string tilesetFile = ParentFolder(mapFile) + name;
            auto json = ContentJsonFile::ReadJson(root, tilesetFile, problems);
            if (!json)
            {
                // Without its tiles every cell of the map would be reported again; the map is unusable.
                return false;
            }
            if (!json->is_object())
            {
                problems.Add(tilesetFile, "/", "expected a tileset object");
                return false;
            }
            tileset.Name = name;
            ReadTiles(*json, tilesetFile, "", tileset, problems);
        }
        tilesets.push_back(std::move(tileset));
    }
    // Resolution looks for the tileset with the greatest first gid not above a gid.
    std::sort(tilesets.begin(), tilesets.end(),
              [](const Tileset& a, const Tileset& b) { return a.FirstGid < b.FirstGid; });
    return true;
}

} // namespace

bool TiledMapReader::Read(const std::filesystem::path& root, const std::string& mapFile, LevelMap& map,
                          ContentProblems& problems)
{
    // Clears whatever the caller's map held, so no cells of an earlier read survive, even on
    // failure.
    map = LevelMap{};
    map.File = mapFile;
    auto document = ContentJsonFile::ReadJson(root, mapFile, problems);
    if (!document)
    {
        return false;
    }
    if (!document->is_object())
    {
        problems.Add(mapFile, "/", "expected a Tiled map object");
        return false;
    }
    const auto& doc = *document;
    // A missing orientation reads as an empty text and is refused as well.
    if (TextOr(doc, "orientation", "") != "orthogonal")
    {
        problems.Add(mapFile, "/orientation", "the map must be orthogonal");
        return false;
    }
    if (IsTrue(doc, "infinite"))
    {
        problems.Add(mapFile, "/infinite", "the map must not be infinite");
        return false;
    }
    uint32_t width = 0;
    uint32_t height = 0;
    // The const operator[] of nlohmann's json requires the key to exist, hence the contains test
    // before it. A missing or unreadable size stays 0 and is reported below.
    if (auto w = doc.contains("width") ? ReadUnsigned(doc["width"]) : std::nullopt)
    {
        width = *w;
    }
    if (auto h = doc.contains("height") ? ReadUnsigned(doc["height"]) : std::nullopt)
    {
        height = *h;
    }
    if (width == 0 || height == 0)
    {
        problems.Add(mapFile, "/width", "expected the map's width and height, whole numbers from 1");
        return false;
    }
    // The product is taken in 64 bits; in 32 bits a map of 65536 by 65536 would come out as 0 and
    // pass. As both sides are at least 1, neither can exceed MaxCells after this, which the casts
    // to int rely on.
    if (static_cast<uint64_t>(width) * height > static_cast<uint64_t>(MaxCells))
    {
        problems.Add(mapFile, "/width", "map too large (at most " + std::to_string(MaxCells) + " cells)");
        return false;
    }
    map.Width = static_cast<int>(width);
    map.Height = static_cast<int>(height);

    std::vector<Tileset> tilesets;
    if (!ReadTilesets(root, mapFile, doc, tilesets, problems))
    {
        return false;
    }

    auto layers = doc.find("layers");
    if (layers == doc.end() || !layers->is_array())
    {
        problems.Add(mapFile, "/layers", "expected a list of layers");
        return false;
    }
    // Names of the layers already met. Looking up an unknown name with [] adds it as false, which
    // the checks below count as not seen.
    std::map<std::string, bool> seen;
    for (std::size_t i = 0; i < layers->size(); ++i)
    {
        const auto& layer = (*layers)[i];
        std::string place = "/layers/" + std::to_string(i);
        if (!layer.is_object())
        {
            problems.Add(mapFile, place, "expected a layer object");
            continue;
        }
        std::string name = TextOr(layer, "name", "");
        LevelMap::Layer* target = map.LayerByName(name);
        // The object layer is handled ahead of the type test below, which would refuse it. It is
        // optional: the closing check for missing layers does not ask for it.
        if (name == TiledPlacesReader::LayerName && TextOr(layer, "type", "") == "objectgroup" && !seen[name])
        {
            seen[name] = true;
            // Asking for a json value instead of a number keeps value() from throwing on a member
            // of the wrong type; ReadUnsigned then turns that into 0.
            const auto tileWidth = ReadUnsigned(doc.value("tilewidth", nlohmann::json(0))).value_or(0);
            const auto tileHeight = ReadUnsigned(doc.value("tileheight", nlohmann::json(0))).value_or(0);
            // The cap of 65536 keeps the casts to int in range, as a value such as 4294967295
            // would not fit.
            TiledPlacesReader::Read(layer, mapFile, place, map.Height, static_cast<int>(std::min(tileWidth, 1u << 16)),
                                    static_cast<int>(std::min(tileHeight, 1u << 16)), map.Places, problems);
            continue;
        }
        if (TextOr(layer, "type", "") != "tilelayer")
        {
            problems.Add(mapFile, place, "layer \"" + name + "\" is not a tile layer; only the tile layers "
                                                             "\"level\", \"interactive\", \"locked\", \"clouds\" and the object layer \"places\" are read");
            continue;
        }
        if (target == nullptr)
        {
            problems.Add(mapFile, place + "/name",
                         "unknown layer \"" + name + "\" (expected \"level\", \"interactive\", \"locked\" or \"clouds\")");
            continue;
        }
        if (seen[name])
        {
            problems.Add(mapFile, place + "/name", "layer \"" + name + "\" appears twice");
            continue;
        }
        // Set before the data is checked, so a layer with bad data gets its own problem and is not
        // reported as missing too.
        seen[name] = true;
        // A layer without an encoding is accepted, since its data is then expected as a plain list
        // of numbers.
        if (layer.contains("encoding") && layer["encoding"] != "csv")
        {
            problems.Add(mapFile, place + "/encoding", "layer data must be stored as CSV, not compressed or base64");
            continue;
        }
        auto data = layer.find("data");
        // The exact count guarantees that each index below falls on a cell of the map.
        if (data == layer.end() || !data->is_array() || data->size() != static_cast<std::size_t>(map.Width) * map.Height)
        {
            problems.Add(mapFile, place + "/data",
                         "expected " + std::to_string(map.Width * map.Height) + " tiles (width x height)");
            continue;
        }
        for (std::size_t index = 0; index < data->size(); ++index)
        {
            // The data runs row by row from the first row: with a width of 10, index 23 is column
            // 3, row 2.
            int column = static_cast<int>(index % static_cast<std::size_t>(map.Width));
            int row = static_cast<int>(index / static_cast<std::size_t>(map.Width));
            // Cell problems name the column and row in place of a JSON pointer, so the tile can be
            // found in the editor.
            std::string cellPlace = "(" + std::to_string(column) + "," + std::to_string(row) + ")";
            auto raw = ReadUnsigned((*data)[index]);
            if (!raw)
            {
                problems.Add(mapFile, cellPlace, "layer \"" + name + "\": expected a tile number");
                continue;
            }
            // A flipped tile 0x80000005 becomes 5. With the flags left in, the number would land
            // far past the tiles of the last tileset.
            uint32_t gid = *raw & ~TileFlagsMask;
            // Zero is Tiled's empty cell; the target layer keeps its initial value there.
            if (gid == 0)
            {
                continue;
            }
            const Tileset* owner = nullptr;
            // The tilesets are sorted by first gid, so the last match is the owner. With first
            // gids 1 and 101, gid 105 matches both and ends with the second, where its local id is
            // 4. No owner is found when the gid lies below the smallest first gid.
            for (const auto& tileset : tilesets)
            {
                if (tileset.FirstGid <= gid)
                {
                    owner = &tileset;
                }
            }
            if (owner == nullptr)
            {
                problems.Add(mapFile, cellPlace, "layer \"" + name + "\": tile " + std::to_string(gid) + " is in no tileset");
                continue;
            }
            auto sprite = owner->Sprites.find(gid - owner->FirstGid);
            if (sprite == owner->Sprites.end())
            {
                problems.Add(mapFile, cellPlace,
                             "layer \"" + name + "\": tile " + std::to_string(gid - owner->FirstGid) + " of tileset \"" +
                                 owner->Name + "\" has no \"sprite\" property");
                continue;
            }
            (*target)[map.CellOf(column, row)] = sprite->second;
        }
    }
    for (std::string_view required : {LevelMap::LevelLayerName, LevelMap::InteractiveLayerName,
                                      LevelMap::LockedLayerName, LevelMap::CloudsLayerName})
    {
        // A missing layer is reported without making the read fail, so the layers that were found
        // stay in the map.
        if (!seen[std::string(required)])
        {
            problems.Add(mapFile, "/layers", "missing tile layer \"" + std::string(required) + "\"");
        }
    }
    // True says that the map's frame and tilesets could be read, not that there were no problems;
    // a caller has to look at problems for that.
    return true;
}

} // namespace Hearthly::Merge::Config
