#include "GameModel/Cell.h"

#include "GameModel/Grid.h"
#include "GameModel/ICellItem.h"
#include "Platform/Scheduler.h"

#include <utility>

namespace Hearthly::Merge
{

Cell::Cell(int32_t column, int32_t row, Grid* grid, bool /*isInteractive*/)
    : _column(column), _row(row), _grid(grid)
{
}

Cell::~Cell()
{
    // Waits of UnlockAsync held by other loops end early and return without touching this cell.
    _lifetime.Cancel();
}

void Cell::Unlock(int64_t delayMilliseconds)
{
    _unlocks.Spawn(UnlockAsync(delayMilliseconds));
}

Platform::Task<void> Cell::UnlockAsync(int64_t delayMilliseconds)
{
    if (delayMilliseconds > 0)
    {
        if (_grid == nullptr)
        {
            co_return;
        }
        const Platform::CancellationToken lifetime = _lifetime.Token();
        const bool waited = co_await _grid->GetScheduler().Delay(delayMilliseconds, lifetime);
        if (!waited)
        {
            co_return; // the cell is gone
        }
    }
    _isLocked = false;
    _unlocked.Raise();
    if (_grid != nullptr)
    {
        _grid->OnStateChanged();
    }
}

void Cell::Occupy(std::shared_ptr<ICellItem> cellItem)
{
    _isBusy = true;
    _occupiedBy = std::move(cellItem);
    _occupied.Raise(this);
}

void Cell::SetCellItem(std::shared_ptr<ICellItem> cellItem)
{
    _isBusy = false;
    _occupiedBy = nullptr;
    if (cellItem == nullptr)
    {
        return;
    }
    _cellItem = std::move(cellItem);
    // Keep the item alive through the handlers even if one of them replaces it.
    const std::shared_ptr<ICellItem> item = _cellItem;
    item->SetCell(this);
    item->PositionChanged().Raise(item);
    _cellItemChanged.Raise(this);
}

void Cell::Clear()
{
    _cellItem = nullptr;
    _occupiedBy = nullptr;
    _isBusy = false;
}

} // namespace Hearthly::Merge
