#pragma once

#include "GameModel/CellItemAttribute.h"
#include "GameModel/IStorehouseItem.h"

#include <memory>

namespace Hearthly::Merge
{

class Grid;

// The item can be put into the storehouse.
class StorehouseItem : public IStorehouseItem, public CellItemAttribute
{
public:
    // The storehouse subscribes to every new storehouse attribute through CollectableResourceCreated.
    class Factory
    {
    public:
        explicit Factory(Grid& grid) : _grid(grid) {}
        std::shared_ptr<StorehouseItem> Create();
        Platform::Event<std::shared_ptr<IStorehouseItem>> CollectableResourceCreated;

    private:
        Grid& _grid;
    };

    explicit StorehouseItem(Grid& grid) : _grid(grid) {}

    Platform::Event<IStorehouseItem&, bool>& CollectedToStore() override { return _collectedToStore; }
    void CollectToStorehouse(bool needToAnimateFlying) override;

private:
    Grid& _grid;
    Platform::Event<IStorehouseItem&, bool> _collectedToStore;
};

} // namespace Hearthly::Merge
