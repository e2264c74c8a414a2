#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Hearthly::Merge::Config
{

class ContentPack;

// Reads the figures of the content: animations.json (rigs with their bones, slots and clips) and
// config/itemsanimations.json (which clips each item kind plays). Problems are appended as
// "<file>: <place>: <what>"; never throws.
class AnimationsReader
{
public:
    AnimationsReader() = delete;

    static constexpr std::string_view SkeletonsFile = "animations.json";
    static constexpr std::string_view ItemsAnimationsFile = "config/itemsanimations.json";

    static void Load(ContentPack& pack, std::vector<std::string>& problems);
};

} // namespace Hearthly::Merge::Config
