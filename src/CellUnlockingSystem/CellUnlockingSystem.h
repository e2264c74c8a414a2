/*
 * The unlock counter behind ICellsUnlockingSystem: the count is its only changing state, so
 * restoring the count restores the price too.
 */
#pragma once

#include "CellUnlockingSystem/ICellsUnlockingSystem.h"

namespace Hearthly::Merge::Config
{
class ICellUnlockConfig;
}

namespace Hearthly::Merge
{

class CellUnlockingSystem final : public ICellsUnlockingSystem
{
  public:
    explicit CellUnlockingSystem(const Config::ICellUnlockConfig& config);

    Platform::Event<>& CellUnlocked() override { return _cellUnlocked; }
    void OnCellUnlocked() override;
    int32_t UnlockedCellsCount() const override { return _unlockedCellsCount; }
    // StartPrice + PriceStep for every cell bought so far.
    int32_t GetUnlockPrice() const override;

    // Restore only; raises nothing.
    void SetUnlockedCellsCount(int32_t cnt) { _unlockedCellsCount = cnt; }

  private:
    // Held by reference, so it must outlive this object; prices follow its current values.
    const Config::ICellUnlockConfig& _config;
    int32_t _unlockedCellsCount = 0;
    // Raised by OnCellUnlocked alone, not by a restore.
    Platform::Event<> _cellUnlocked;
};

} // namespace Hearthly::Merge
