#pragma once

#include "GameModel/ICellItemAttribute.h"
#include "Platform/Event.h"

#include <memory>

namespace Hearthly::Merge
{

class ICellItem;

// The attribute of the marker on a locked cell; it hides the item the cell releases when bought.
class ICellLocker : public virtual ICellItemAttribute
{
public:
    virtual std::shared_ptr<ICellItem> LockedCellItem() const = 0;
    virtual void SetLockedCellItem(std::shared_ptr<ICellItem> cellItem) = 0;
    virtual Platform::Event<ICellLocker&>& Unlocked() = 0;
    virtual void Unlock() = 0;
};

} // namespace Hearthly::Merge
