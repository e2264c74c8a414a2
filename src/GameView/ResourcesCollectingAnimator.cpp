/*
 * Turns the collected events of resources and stored items into flights run by the moving
 * animator. Two layers of subscriptions do it: the factory events report a new attribute, and
 * Follow keeps a connection to that attribute's own collected event. When that event fires,
 * FlyToScreenPoint announces the flight to the target, then starts it from the item's cell.
 * Dispose cuts both layers, while flights already started go on in the animator.
 */
#include "GameView/ResourcesCollectingAnimator.h"

#include "GameModel/Cell.h"
#include "GameModel/ICellItem.h"
#include "GameModel/ICollectableResource.h"
#include "GameModel/IStorehouseItem.h"
#include "GameView/CellItemMovingAnimator.h"

#include <algorithm>

namespace Hearthly::Merge
{

ResourcesCollectingAnimator::ResourcesCollectingAnimator(
    CellItemMovingAnimator& cellItemMovingAnimator, IFlightTargets& targets,
    Platform::Event<std::shared_ptr<ICollectableResource>>& collectableResourceCreated,
    Platform::Event<std::shared_ptr<IStorehouseItem>>& storehouseItemCreated)
    : _cellItemMovingAnimator(cellItemMovingAnimator), _targets(targets)
{
    _factorySubscriptions += collectableResourceCreated.Subscribe(
        [this](const std::shared_ptr<ICollectableResource>& collectable)
        {
            if (collectable != nullptr)
            {
                Follow(collectable->CollectedToStats().Subscribe(
                    [this](ICollectableResource& attribute)
                    {
                        // A missing parent gives Coin only to fill the argument: FlyToScreenPoint
                        // then finds no item and returns without a flight.
                        FlyToScreenPoint(attribute, CounterFor(attribute.ParentCellItem() != nullptr
                                                                   ? attribute.ParentCellItem()->Id()
                                                                   : ItemId::Coin));
                    }));
            }
        });
    _factorySubscriptions += storehouseItemCreated.Subscribe(
        [this](const std::shared_ptr<IStorehouseItem>& storehouseItem)
        {
            if (storehouseItem != nullptr)
            {
                // Every item stored this way flies, whatever the flag says.
                Follow(storehouseItem->CollectedToStore().Subscribe(
                    [this](IStorehouseItem& attribute, bool)
                    { FlyToScreenPoint(attribute, FlightTarget::Storage); }));
            }
        });
}

ResourcesCollectingAnimator::~ResourcesCollectingAnimator()
{
    // The handlers capture this, so they are disconnected before the members go.
    Dispose();
}

void ResourcesCollectingAnimator::Dispose()
{
    _factorySubscriptions.Clear();
    _attributeSubscriptions.clear();
}

FlightTarget ResourcesCollectingAnimator::CounterFor(ItemId kind)
{
    switch (kind)
    {
    case ItemId::Gem:
        return FlightTarget::Gems;
    case ItemId::StarXp:
        return FlightTarget::Xp;
    case ItemId::EnergyBall:
        return FlightTarget::Energy;
    default:
        return FlightTarget::Coins;
    }
}

void ResourcesCollectingAnimator::Follow(Platform::Connection connection)
{
    _attributeSubscriptions.emplace_back(std::move(connection));
    // A long game creates many coins: forget the connections of attributes that are gone.
    if (_attributeSubscriptions.size() >= _pruneAt)
    {
        std::erase_if(_attributeSubscriptions,
                      [](const Platform::ScopedConnection& c) { return !c.Connected(); });
        // The next scan waits until the list has doubled, but never comes below 64: with 50 live
        // connections left it runs at 100, with 20 left at 64.
        _pruneAt = std::max<size_t>(64, _attributeSubscriptions.size() * 2);
    }
}

// The cell is read before the flight starts, because starting it takes the item off its cell. The
// announced 500 ms cover the flying alone; the shrinking comes after.
void ResourcesCollectingAnimator::FlyToScreenPoint(const ICellItemAttribute& attribute, FlightTarget target)
{
    ICellItem* item = attribute.ParentCellItem();
    const Cell* cell = item != nullptr ? item->Cell() : nullptr;
    // The flight takes shared ownership of the item; lock() gives null when no shared_ptr owns it.
    auto shared = item != nullptr ? item->weak_from_this().lock() : nullptr;
    if (cell == nullptr || shared == nullptr)
    {
        return; // not on the board: nothing to fly from
    }
    // The counter hears first: the gain is counted right after this event.
    _targets.FlightComing(target, static_cast<float>(CellItemMovingAnimator::FlightDurationMs));
    // No delay: the flight starts (and takes the item off its cell) inside the event.
    _cellItemMovingAnimator.AnimatedMoveWithoutWaiting(
        std::move(shared), _cellItemMovingAnimator.CellCentre(*cell),
        _cellItemMovingAnimator.ScreenToWorld(_targets.ScreenPoint(target)), 0.0f, true);
}

} // namespace Hearthly::Merge
