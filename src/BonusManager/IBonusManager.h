#pragma once

#include "BonusManager/Bonus.h"
#include "Platform/Event.h"

#include <vector>

namespace Hearthly::Merge::Bonuses
{

// The untaken bonuses, in the order they were added.
class IBonusManager
{
  public:
    virtual ~IBonusManager() = default;
    virtual void AddUntakenBonus(BonusPtr bonus) = 0;
    // Removes that very bonus, if it is in the list; raises Changed in every case.
    virtual void RemoveUntakenBonus(const BonusPtr& bonus) = 0;
    virtual const std::vector<BonusPtr>& UntakenBonuses() const = 0;
    virtual Platform::Event<>& Changed() = 0;
};

} // namespace Hearthly::Merge::Bonuses
