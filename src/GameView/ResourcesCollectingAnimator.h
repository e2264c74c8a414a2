#pragma once

#include "Core/ItemId.h"
#include "GameView/IFlightTargets.h"
#include "Platform/Event.h"

#include <memory>
#include <vector>

namespace Hearthly::Merge
{

class CellItemMovingAnimator;
class ICollectableResource;
class IStorehouseItem;
class ICellItemAttribute;

// Collected coins, gems, experience stars and energy balls fly from their cell to their counter,
// and items put into the storehouse fly to the storage button; both shrink away there. The
// flights start inside the collecting event, while the item still stands on its cell. It follows
// every collectable and storehouse attribute created after it through the two factories' events.
// Each target hears of a flight when it sets off, so a counter counts the gain up as it lands.
//
// The flights belong to the moving animator: the collecting animator must not outlive it.
class ResourcesCollectingAnimator
{
  public:
    ResourcesCollectingAnimator(
        CellItemMovingAnimator& cellItemMovingAnimator, IFlightTargets& targets,
        Platform::Event<std::shared_ptr<ICollectableResource>>& collectableResourceCreated,
        Platform::Event<std::shared_ptr<IStorehouseItem>>& storehouseItemCreated);
    ~ResourcesCollectingAnimator();
    ResourcesCollectingAnimator(const ResourcesCollectingAnimator&) = delete;
    ResourcesCollectingAnimator& operator=(const ResourcesCollectingAnimator&) = delete;

    // Removes the factory subscriptions and those of every attribute followed.
    void Dispose();

    // The counter a collected kind flies to: gems, experience and energy have their own, every
    // other kind goes to the coins.
    static FlightTarget CounterFor(ItemId kind);

    // Attributes followed right now (those whose item is gone are dropped now and then).
    size_t FollowedCount() const { return _attributeSubscriptions.size(); }

  private:
    void Follow(Platform::Connection connection);
    void FlyToScreenPoint(const ICellItemAttribute& attribute, FlightTarget target);

    CellItemMovingAnimator& _cellItemMovingAnimator;
    IFlightTargets& _targets;
    Platform::Subscriptions _factorySubscriptions;
    // One per attribute; a connection whose attribute has gone is dead and gets pruned.
    std::vector<Platform::ScopedConnection> _attributeSubscriptions;
    size_t _pruneAt = 64;
};

} // namespace Hearthly::Merge
