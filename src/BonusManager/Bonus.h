#pragma once

#include "Config/BankItem.h"
#include "Core/BankItemType.h"

#include <memory>
#include <vector>

namespace Hearthly::Merge::Bonuses
{

// The extra items of one bought pack, waiting until the player takes them onto the board. A bonus
// is one object: it is found and removed by its identity, never by a look-alike.
struct Bonus
{
    BankItemType bankItemType = BankItemType::Gems;
    std::vector<Config::ExtraGift> BonusItems;
};

using BonusPtr = std::shared_ptr<const Bonus>;

} // namespace Hearthly::Merge::Bonuses
