#pragma once

#include "Config/ContentPack.h"

#include <filesystem>
#include <string>
#include <vector>

namespace Hearthly::Platform
{
class IFontGlyphs;
}

namespace Hearthly::Merge::Config
{

// Checks that a loaded pack makes a consistent game: every levelled kind that can appear has its
// levels, workshops have steps, every obstacle and chest kind is configured, collectables have
// values, rewards cover the levels, all characters and houses are there, every sprite, text key and
// map tile is known. One line per problem: "<file>: <JSON pointer or (column,row)>: <what>".
class ContentChecker
{
public:
    ContentChecker() = delete;

    // Level-up rewards must cover at least this many levels.
    static constexpr std::size_t MinimumRewardedLevels = 30;

    // fonts, when given, must draw every character of every language table.
    static std::vector<std::string> Check(const ContentPack& pack, const Platform::IFontGlyphs* fonts = nullptr);

    // Loads the folder and checks it: every load problem, then every check problem. Empty when the
    // pack is sound. The pack is returned through pack when given.
    static std::vector<std::string> LoadAndCheck(const std::filesystem::path& directory,
                                                 std::unique_ptr<ContentPack>* pack = nullptr,
                                                 const Platform::IFontGlyphs* fonts = nullptr);
};

} // namespace Hearthly::Merge::Config
