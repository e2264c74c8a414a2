#pragma once

#include "GameModel/CellItemAttribute.h"
#include "GameModel/IMagicFlowerAttribute.h"

#include <memory>

namespace Hearthly::Merge
{

class Grid;
class IMergable;
class UnlockingCells;

// Every level-up of a magic flower ends the lock of one locked cell (its marker stays).
class MagicFlowerAttribute : public IMagicFlowerAttribute, public CellItemAttribute
{
public:
    // The view subscribes to every new flower through MagicFlowerCreated.
    class Factory
    {
    public:
        Factory(Grid& grid, UnlockingCells& unlockingCells) : _grid(grid), _unlockingCells(unlockingCells) {}
        std::shared_ptr<MagicFlowerAttribute> Create();
        Platform::Event<std::shared_ptr<IMagicFlowerAttribute>> MagicFlowerCreated;

    private:
        Grid& _grid;
        UnlockingCells& _unlockingCells;
    };

    MagicFlowerAttribute(Grid& grid, UnlockingCells& unlockingCells);
    ~MagicFlowerAttribute() override;
    MagicFlowerAttribute(const MagicFlowerAttribute&) = delete;
    MagicFlowerAttribute& operator=(const MagicFlowerAttribute&) = delete;

    // Also starts following the item's level-ups when it has a mergable attribute.
    void SetParentCellItem(ICellItem* cellItem) override;

    Platform::Event<std::shared_ptr<ICellItem>, std::shared_ptr<ICellItem>>& CellItemUnlocked() override
    {
        return _cellItemUnlocked;
    }

    // Stops following level-ups.
    void Dispose();

private:
    void OnLevelUpped();

    Grid& _grid;
    std::weak_ptr<IMergable> _mergable;
    Platform::ScopedConnection _levelUppedConnection;
    Platform::Event<std::shared_ptr<ICellItem>, std::shared_ptr<ICellItem>> _cellItemUnlocked;
    UnlockingCells& _unlockingCells;
};

} // namespace Hearthly::Merge
