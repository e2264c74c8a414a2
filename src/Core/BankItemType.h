#pragma once

#include <cstdint>

namespace Hearthly::Merge
{

// How the bank sorts its offers.
enum class BankItemType : int32_t
{
    Gems = 0,
    Coins = 1,
    Energy = 2,
};

} // namespace Hearthly::Merge
