#pragma once

#include "Config/ContentProblems.h"
#include "Config/LevelMap.h"

#include <filesystem>
#include <string>

namespace Hearthly::Merge::Config
{

// Reads a level from a Tiled JSON map (.tmj) and its tilesets (embedded or .tsj): orthogonal,
// finite, CSV layer data, the four tile layers by name, each used tile naming its sprite through a
// string property "sprite". Problems name the file and the Tiled (column,row) or JSON pointer.
class TiledMapReader
{
public:
    TiledMapReader() = delete;

    static constexpr int MaxCells = 100 * 100;

    // mapFile is relative to root (e.g. "levels/farm.tmj"). False when the map could not be used at all.
    static bool Read(const std::filesystem::path& root, const std::string& mapFile, LevelMap& map,
                     ContentProblems& problems);
};

} // namespace Hearthly::Merge::Config
