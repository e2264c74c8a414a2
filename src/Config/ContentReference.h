#pragma once

#include <string>

namespace Hearthly::Merge::Config
{

// Where a content file names something defined elsewhere (a sprite, a text key), so that a missing
// definition can be reported at the place that names it.
struct ContentReference
{
    std::string File;
    // A JSON pointer, or "(column,row)" for a map tile.
    std::string Place;
    std::string Name;
};

} // namespace Hearthly::Merge::Config
