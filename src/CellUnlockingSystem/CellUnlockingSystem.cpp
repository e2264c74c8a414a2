/*
 * Keeps a count of bought cells and works out the next price from it on demand.
 */
#include "CellUnlockingSystem/CellUnlockingSystem.h"

#include "Config/ICellUnlockConfig.h"

namespace Hearthly::Merge
{

CellUnlockingSystem::CellUnlockingSystem(const Config::ICellUnlockConfig& config) : _config(config)
{
}

void CellUnlockingSystem::OnCellUnlocked()
{
    // Counted before raising, so listeners already see the new count and price.
    ++_unlockedCellsCount;
    _cellUnlocked.Raise();
}

int32_t CellUnlockingSystem::GetUnlockPrice() const
{
    // With a start of 10 and a step of 5, three bought cells give 25.
    return _config.StartPrice() + _config.PriceStep() * _unlockedCellsCount;
}

} // namespace Hearthly::Merge
