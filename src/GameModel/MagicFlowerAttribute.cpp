/*
 * Turns each level-up of the parent item into the unlocking of one locked cell: SetParentCellItem
 * subscribes to the item's mergable attribute, and OnLevelUpped picks a cell and passes it to
 * UnlockingCells.
 */
#include "GameModel/MagicFlowerAttribute.h"

#include "GameModel/Cell.h"
#include "GameModel/Grid.h"
#include "GameModel/ICellItem.h"
#include "GameModel/IMergable.h"
#include "GameModel/UnlockingCells.h"

namespace Hearthly::Merge
{

std::shared_ptr<MagicFlowerAttribute> MagicFlowerAttribute::Factory::Create()
{
    auto flower = std::make_shared<MagicFlowerAttribute>(_grid, _unlockingCells);
    MagicFlowerCreated.Raise(flower);
    return flower;
}

MagicFlowerAttribute::MagicFlowerAttribute(Grid& grid, UnlockingCells& unlockingCells)
    : _grid(grid), _unlockingCells(unlockingCells)
{
}

MagicFlowerAttribute::~MagicFlowerAttribute()
{
    Dispose();
}

void MagicFlowerAttribute::SetParentCellItem(ICellItem* cellItem)
{
    _parentCellItem = cellItem;
    if (cellItem == nullptr)
    {
        return;
    }
    // Looked up only at this moment, so the mergable attribute must already be on the item for its
    // level-ups to be followed.
    if (auto mergable = cellItem->GetAttribute<IMergable>())
    {
        _mergable = mergable;
        _levelUppedConnection = mergable->LevelUpped().Subscribe([this](IMergable&) { OnLevelUpped(); });
    }
}

void MagicFlowerAttribute::Dispose()
{
    _levelUppedConnection.Disconnect();
}

void MagicFlowerAttribute::OnLevelUpped()
{
    Cell* target = nullptr;
    for (const auto& cell : _grid.Cells())
    {
        // Cells already being unlocked are passed over, so a second level-up in the meantime takes
        // another cell.
        if (!cell->IsEmpty() && cell->IsLocked() && !_unlockingCells.Contains(cell.get()))
        {
            target = cell.get();
            break;
        }
    }
    if (target == nullptr)
    {
        return;
    }
    auto flower = _parentCellItem != nullptr ? _parentCellItem->weak_from_this().lock() : nullptr;
    // Raised before Unlock is called; the flower is null when there is no parent item.
    _cellItemUnlocked.Raise(flower, target->CellItem());
    _unlockingCells.Unlock(*target, 1000);
}

} // namespace Hearthly::Merge
