#pragma once

#include "Core/ItemId.h"
#include "Platform/AsyncScope.h"
#include "Platform/CancellationToken.h"
#include "Platform/CellPosition.h"
#include "Platform/Event.h"
#include "Platform/Task.h"

#include <cstdint>
#include <memory>

namespace Hearthly::Merge
{

class Grid;
class ICellItem;

// One square of the board. Holds at most one item, may be reserved for an item on its way to it,
// may be locked, and opens at a player level. Owned by its grid; never copied.
class Cell
{
  public:
    // isInteractive is not kept: every cell is interactive.
    Cell(int32_t column, int32_t row, Grid* grid, bool isInteractive = true);
    ~Cell();
    Cell(const Cell&) = delete;
    Cell& operator=(const Cell&) = delete;

    // Raised when the lock ends (see Unlock).
    Platform::Event<>& Unlocked() { return _unlocked; }
    // Raised when the cell becomes reserved.
    Platform::Event<Cell*>& Occupied() { return _occupied; }
    // Raised after an item has been set on the cell.
    Platform::Event<Cell*>& CellItemChanged() { return _cellItemChanged; }

    bool IsInteractive() const { return true; }

    int32_t OpenLevel() const { return _openLevel; }
    void SetOpenLevel(int32_t level) { _openLevel = level; }

    const std::shared_ptr<ICellItem>& CellItem() const { return _cellItem; }
    bool IsEmpty() const { return _cellItem == nullptr; }

    int32_t Column() const { return _column; }
    int32_t Row() const { return _row; }
    Platform::CellPosition Position() const { return {_column, _row, 0}; }

    bool IsBusy() const { return _isBusy; }
    const std::shared_ptr<ICellItem>& OccupiedBy() const { return _occupiedBy; }
    bool IsLocked() const { return _isLocked; }

    Grid* GetGrid() const { return _grid; }
    void SetGrid(Grid* grid) { _grid = grid; }

    // Locks the cell; raises nothing. The caller puts the locked-cell marker on it.
    void Lock() { _isLocked = true; }

    // After the delay (0: at once, inside the call) clears the lock, raises Unlocked, then tells the
    // grid the board changed. Unlock returns at once; UnlockAsync completes after those steps.
    // A cell destroyed while waiting ends the wait without touching anything.
    void Unlock(int64_t delayMilliseconds);
    Platform::Task<void> UnlockAsync(int64_t delayMilliseconds);

    // Reserves the cell for an item on its way to it; raises Occupied(cell).
    void Occupy(std::shared_ptr<ICellItem> cellItem);

    // Used by the grid only. Clears the reservation; with an item, puts it on the cell, tells the
    // item its cell and raises the item's PositionChanged, then CellItemChanged(cell).
    void SetCellItem(std::shared_ptr<ICellItem> cellItem);

    // Used by the grid only. Removes the item and the reservation; raises nothing.
    void Clear();

  private:
    friend class Grid;

    // Scratch of the grid's group search: what the search read of this cell's item, valid while
    // Epoch is the grid's current search (the board does not change during one search).
    struct MergeProbe
    {
        uint64_t Epoch = 0;
        bool InGroup = false;
        bool Mergable = false;
        bool OpenedChest = false;
        ItemId Id = ItemId::Log;
        int32_t Level = 0;
    };

    // What the board scans read comes first, so a scan touches one cache line per cell.
    std::shared_ptr<ICellItem> _cellItem;
    int32_t _openLevel = 0;
    int32_t _column;
    int32_t _row;
    bool _isBusy = false;
    bool _isLocked = false;
    std::shared_ptr<ICellItem> _occupiedBy;
    Grid* _grid;
    Platform::Event<> _unlocked;
    Platform::Event<Cell*> _occupied;
    Platform::Event<Cell*> _cellItemChanged;
    mutable MergeProbe _mergeProbe;
    // The cells beside this one, linked by the grid as cells are added: left, right, down, up.
    enum Side
    {
        Left,
        Right,
        Down,
        Up,
    };
    Cell* _sides[4] = {nullptr, nullptr, nullptr, nullptr};

    // Cancelled when the cell goes away, so pending unlocks never resume into it.
    Platform::CancellationSource _lifetime;
    Platform::AsyncScope _unlocks;
};

} // namespace Hearthly::Merge
