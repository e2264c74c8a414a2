#pragma once

#include "Config/ContentProblems.h"

#include <span>
#include <string_view>

namespace Hearthly::Merge::Config
{

class ContentPack;

// The texts and pictures that the farm economy's windows (house, character and cook panels, the
// recipes and storage windows) use by a fixed name; the content checker requires each of them.
class EconomyContentKeys
{
public:
    EconomyContentKeys() = delete;

    static std::span<const std::string_view> TextKeys();
    static std::span<const std::string_view> Sprites();
    // One problem per missing text or sprite (only for files that could be read).
    static void Check(const ContentPack& pack, ContentProblems& problems);
};

} // namespace Hearthly::Merge::Config
