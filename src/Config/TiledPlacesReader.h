#pragma once

#include "Config/ContentProblems.h"
#include "Config/LevelPlace.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace Hearthly::Merge::Config
{

// Reads the "places" object layer of a Tiled map: point objects whose class (Tiled's "type" before
// 1.9) is House, Basket or Cloud. Houses and baskets are named by their house; a cloud carries an
// int property "level" and optionally a string property "sprite". Problems name the JSON pointer.
class TiledPlacesReader
{
public:
    TiledPlacesReader() = delete;

    static constexpr std::string_view LayerName = "places";
    // A map holds few places; more is a mistake.
    static constexpr std::size_t MaxPlaces = 256;

    // layer: the objectgroup; place: its pointer ("/layers/4"); the map's size in tiles and the
    // tile size in pixels turn Tiled's pixels (from the top left) into cells (from the bottom left).
    static void Read(const nlohmann::json& layer, const std::string& mapFile, const std::string& place, int mapHeight,
                     int tileWidth, int tileHeight, std::vector<LevelPlace>& places, ContentProblems& problems);
};

} // namespace Hearthly::Merge::Config
