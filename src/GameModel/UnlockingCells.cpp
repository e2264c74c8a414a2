#include "GameModel/UnlockingCells.h"

#include "GameModel/Cell.h"

#include <algorithm>

namespace Hearthly::Merge
{

namespace
{

// Takes the cell off the list however the wait ends (done, the cell gone, or the list destroyed).
struct UnlockingMark
{
    std::vector<const Cell*>& Cells;
    const Cell* Target;
    ~UnlockingMark()
    {
        auto it = std::find(Cells.begin(), Cells.end(), Target);
        if (it != Cells.end())
        {
            Cells.erase(it);
        }
    }
};

} // namespace

bool UnlockingCells::Contains(const Cell* cell) const
{
    return std::find(_cells.begin(), _cells.end(), cell) != _cells.end();
}

void UnlockingCells::Unlock(Cell& cell, int64_t delayMilliseconds)
{
    _cells.push_back(&cell);
    _waits.Spawn(UnlockAsync(cell, delayMilliseconds));
}

Platform::Task<void> UnlockingCells::UnlockAsync(Cell& cell, int64_t delayMilliseconds)
{
    UnlockingMark mark{_cells, &cell};
    co_await cell.UnlockAsync(delayMilliseconds);
}

} // namespace Hearthly::Merge
