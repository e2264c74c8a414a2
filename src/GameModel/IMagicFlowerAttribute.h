#pragma once

#include "GameModel/ICellItemAttribute.h"
#include "Platform/Event.h"

#include <memory>

namespace Hearthly::Merge
{

class ICellItem;

// Every level-up of a magic flower unlocks one locked cell.
class IMagicFlowerAttribute : public virtual ICellItemAttribute
{
public:
    // The flower item and the item on the cell being unlocked.
    virtual Platform::Event<std::shared_ptr<ICellItem>, std::shared_ptr<ICellItem>>& CellItemUnlocked() = 0;
};

} // namespace Hearthly::Merge
