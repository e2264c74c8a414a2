/*
 * Reaches the owning item through its raw back-pointer; without an item, or with one no shared_ptr
 * owns, nothing is raised.
 */
#include "GameModel/CellItemAttribute.h"

#include "GameModel/ICellItem.h"

namespace Hearthly::Merge
{

std::shared_ptr<ICellItem> CellItemAttribute::Parent() const
{
    return _parentCellItem != nullptr ? _parentCellItem->weak_from_this().lock() : nullptr;
}

void CellItemAttribute::RaiseParentStateChanged() const
{
    if (auto parent = Parent())
    {
        parent->StateChanged().Raise(parent);
    }
}

} // namespace Hearthly::Merge
