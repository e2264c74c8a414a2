#pragma once

#include "GameModel/CellItemAttribute.h"
#include "GameModel/ICollectableResource.h"

#include <memory>

namespace Hearthly::Merge
{

class Grid;

// Coins, gems, experience stars and energy balls. ResourceCollector turns them into counters.
class CollectableResource : public ICollectableResource, public CellItemAttribute
{
public:
    class Factory
    {
    public:
        explicit Factory(Grid& grid) : _grid(grid) {}
        std::shared_ptr<CollectableResource> Create();
        Platform::Event<std::shared_ptr<ICollectableResource>> CollectableResourceCreated;

    private:
        Grid& _grid;
    };

    explicit CollectableResource(Grid& grid) : _grid(grid) {}

    Platform::Event<ICollectableResource&>& CollectedToStats() override { return _collectedToStats; }
    void CollectToStats() override { _collectedToStats.Raise(*this); }

    // Kept for listeners written against it; nothing raises it.
    Platform::Event<ICollectableResource&, bool> CollectedToStore;

private:
    Grid& _grid;
    Platform::Event<ICollectableResource&> _collectedToStats;
};

} // namespace Hearthly::Merge
