#pragma once

#include "GameModel/ICellItemAttribute.h"

#include <memory>

namespace Hearthly::Merge
{

// Holds the back-reference every attribute has; does nothing on a tap.
class CellItemAttribute : public virtual ICellItemAttribute
{
public:
    ICellItem* ParentCellItem() const override { return _parentCellItem; }
    void SetParentCellItem(ICellItem* cellItem) override { _parentCellItem = cellItem; }
    void ProcessTap() override {}

protected:
    // The item as a shared pointer (empty when there is no item or it is not shared).
    std::shared_ptr<ICellItem> Parent() const;
    // Makes the item raise its StateChanged.
    void RaiseParentStateChanged() const;

    ICellItem* _parentCellItem = nullptr;
};

} // namespace Hearthly::Merge
