#pragma once

#include "Platform/AsyncScope.h"
#include "Platform/Task.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Hearthly::Platform
{
class ILog;
}

namespace Hearthly::Merge
{

class Cell;

// The cells whose lock a magic flower is ending right now. One list shared by every flower, so two
// flowers never pick the same cell. It also owns the waits: an unlock that has started finishes
// even when the flower that started it is merged away or taken off the board meanwhile.
class UnlockingCells
{
public:
    explicit UnlockingCells(Platform::ILog* log = nullptr) : _waits(log) {}
    UnlockingCells(const UnlockingCells&) = delete;
    UnlockingCells& operator=(const UnlockingCells&) = delete;

    bool Contains(const Cell* cell) const;
    size_t Count() const { return _cells.size(); }

    // Puts the cell on the list, ends its lock after the delay (Cell::UnlockAsync), then takes it off
    // the list again.
    void Unlock(Cell& cell, int64_t delayMilliseconds);

private:
    Platform::Task<void> UnlockAsync(Cell& cell, int64_t delayMilliseconds);

    std::vector<const Cell*> _cells;
    // Declared after the list: destroying a wait takes its cell off the list.
    Platform::AsyncScope _waits;
};

} // namespace Hearthly::Merge
