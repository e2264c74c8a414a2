#pragma once

#include "GameModel/ICellItemAttribute.h"
#include "Platform/Event.h"

namespace Hearthly::Merge
{

// Coins, gems, experience stars and energy balls: collected into the player's counters.
class ICollectableResource : public virtual ICellItemAttribute
{
public:
    virtual Platform::Event<ICollectableResource&>& CollectedToStats() = 0;
    virtual void CollectToStats() = 0;
};

} // namespace Hearthly::Merge
