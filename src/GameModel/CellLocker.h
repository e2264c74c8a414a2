#pragma once

#include "GameModel/CellItemAttribute.h"
#include "GameModel/ICellLocker.h"

#include <memory>

namespace Hearthly::Merge
{

// On the marker of a locked cell: the item the cell releases when it is bought.
class CellLocker : public ICellLocker, public CellItemAttribute
{
public:
    class Factory
    {
    public:
        std::shared_ptr<CellLocker> Create() { return std::make_shared<CellLocker>(); }
    };

    std::shared_ptr<ICellItem> LockedCellItem() const override { return _lockedCellItem; }
    void SetLockedCellItem(std::shared_ptr<ICellItem> cellItem) override { _lockedCellItem = std::move(cellItem); }
    Platform::Event<ICellLocker&>& Unlocked() override { return _unlocked; }
    void Unlock() override { _unlocked.Raise(*this); }

private:
    std::shared_ptr<ICellItem> _lockedCellItem;
    Platform::Event<ICellLocker&> _unlocked;
};

} // namespace Hearthly::Merge
