#pragma once

#include <cstdint>

namespace Hearthly::Merge
{

// Characters as dialog phrases name them. The board and the configuration name characters by their
// ItemId (Sheriff = 1000 ... Cat = 1004) instead.
enum class CharacterId : int32_t
{
    Sheriff = 0,
    Dog = 1,
    Chicken = 2,
    Cow = 3,
    Cat = 4,
};

} // namespace Hearthly::Merge
