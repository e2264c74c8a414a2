#pragma once

#include <string>

namespace Hearthly::Merge::Config
{

// Term keys of the item panel's caption and text for one level.
struct ItemInfo
{
    std::string CaptionKey;
    std::string TextKey;
};

} // namespace Hearthly::Merge::Config
