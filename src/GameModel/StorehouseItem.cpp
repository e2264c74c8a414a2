/*
 * Moves an item off the board for the storehouse: subscribers hear of it first, then its cell is
 * emptied and the item's link to the cell is dropped.
 */
#include "GameModel/StorehouseItem.h"

#include "GameModel/Cell.h"
#include "GameModel/Grid.h"
#include "GameModel/ICellItem.h"

namespace Hearthly::Merge
{

std::shared_ptr<StorehouseItem> StorehouseItem::Factory::Create()
{
    auto attribute = std::make_shared<StorehouseItem>(_grid);
    CollectableResourceCreated.Raise(attribute);
    return attribute;
}

void StorehouseItem::CollectToStorehouse(bool needToAnimateFlying)
{
    // A listener may drop the last other reference to the item.
    auto keepAlive = Parent();
    // Raised first, so listeners still find the item on its cell.
    _collectedToStore.Raise(*this, needToAnimateFlying);
    if (_parentCellItem == nullptr)
    {
        return;
    }
    if (auto* cell = _parentCellItem->Cell())
    {
        _grid.ClearCell(cell->Position());
    }
    _parentCellItem->SetCell(nullptr);
}

} // namespace Hearthly::Merge
