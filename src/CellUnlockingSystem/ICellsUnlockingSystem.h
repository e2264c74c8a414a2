#pragma once

#include "Platform/Event.h"

#include <cstdint>

namespace Hearthly::Merge
{

// Counts the locked cells the player has bought and prices the next one.
class ICellsUnlockingSystem
{
  public:
    virtual ~ICellsUnlockingSystem() = default;

    virtual Platform::Event<>& CellUnlocked() = 0;
    // One more cell bought: counts it, then raises CellUnlocked.
    virtual void OnCellUnlocked() = 0;
    virtual int32_t UnlockedCellsCount() const = 0;
    // Coins for the next cell.
    virtual int32_t GetUnlockPrice() const = 0;
};

} // namespace Hearthly::Merge
