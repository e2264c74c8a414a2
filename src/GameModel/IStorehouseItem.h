#pragma once

#include "GameModel/ICellItemAttribute.h"
#include "Platform/Event.h"

namespace Hearthly::Merge
{

// An item that can be put into the storehouse.
class IStorehouseItem : public virtual ICellItemAttribute
{
public:
    // The flag only travels with the event.
    virtual Platform::Event<IStorehouseItem&, bool>& CollectedToStore() = 0;
    // Raises CollectedToStore, then takes the item off its cell.
    virtual void CollectToStorehouse(bool needToAnimateFlying) = 0;
};

} // namespace Hearthly::Merge
