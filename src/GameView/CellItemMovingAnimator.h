#pragma once

#include "Core/ItemId.h"
#include "GameController/FlightView.h"
#include "Platform/AsyncScope.h"
#include "Platform/CellPosition.h"
#include "Platform/Event.h"
#include "Platform/Task.h"
#include "Platform/Vector.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Hearthly::Platform
{
class ILog;
class ITileMap;
class Scheduler;
class Tweener;
} // namespace Hearthly::Platform

namespace Hearthly::Merge
{

class Cell;
class Grid;
class ICellItem;
class IProducable;
class ISpritesConfig;
class Workshop;

// Brings the items that chests, obstacles and workshops produce onto the board: the destination
// cell is reserved, the item's picture flies there in a straight line and only then the item is
// put on the cell. Flights of different events run side by side.
//
// The other flows (rewards, dishes, pot ingredients, task items, baskets, sales) join as their
// services arrive.
class CellItemMovingAnimator
{
public:
    // One flight across the board, in milliseconds, at constant speed.
    static constexpr int64_t FlightDurationMs = 500;
    // The shrinking after a flight that ends in a counter or the storehouse.
    static constexpr int64_t ShrinkDurationMs = 1000;

    // The flight pictures come from pictures (the renderer draws its Active() list). The tile map
    // gives cell centres. The workshop factory announces every workshop to follow.
    CellItemMovingAnimator(Grid& grid, const Platform::ITileMap& tileMap, const ISpritesConfig& spritesConfig,
                           FlightView::Pool& pictures, Platform::Tweener& tweener, Platform::Scheduler& loop,
                           Platform::Event<std::shared_ptr<Workshop>>& workshopCreated, Platform::ILog& log);
    ~CellItemMovingAnimator();
    CellItemMovingAnimator(const CellItemMovingAnimator&) = delete;
    CellItemMovingAnimator& operator=(const CellItemMovingAnimator&) = delete;

    // The item flight: after delaySeconds the item leaves its cell (when it still stands there),
    // its picture flies from `from` to `to` and, with needToScaleDown, shrinks away. Completes when
    // the picture is back in its pool.
    Platform::Task<void> AnimatedMoveItem(std::shared_ptr<ICellItem> cellItem, Platform::Vector3 from,
                                          Platform::Vector3 to, float delaySeconds, bool needToScaleDown);
    // Between two cell centres, without shrinking.
    Platform::Task<void> AnimatedMoveItem(std::shared_ptr<ICellItem> cellItem, const Cell& from, const Cell& to,
                                          float delaySeconds);
    // A picture without an item; nothing on the board changes.
    Platform::Task<void> AnimatedMoveItem(ItemId itemId, int32_t level, Platform::Vector3 from, Platform::Vector3 to,
                                          float delaySeconds);
    // Starts the item flight without shrinking and does not wait for it.
    void AnimatedMoveWitourWaiting(std::shared_ptr<ICellItem> cellItem, Platform::Vector3 from, Platform::Vector3 to,
                                   float delaySeconds);

    // Removes every subscription. Flights and placements under way go on.
    void Dispose();

    // The pictures in the air, for the renderer.
    const std::vector<FlightView*>& Flights() const;
    // Placements started and not yet landed.
    size_t PlacementsInProgress() const { return _flights.RunningCount(); }

private:
    void Grid_ItemProduced(const std::shared_ptr<ICellItem>& cellItem, Cell* from, Cell* to);
    void Workshop_ResourcesProduced(IProducable& source, const std::shared_ptr<ICellItem>& cellItem);
    // Flies the item from `from` to the reserved cell, then puts it there.
    Platform::Task<void> Place(std::shared_ptr<ICellItem> cellItem, Platform::Vector3 from,
                               Platform::CellPosition destination);
    void Land(const std::shared_ptr<ICellItem>& cellItem, const Platform::CellPosition& destination);
    Platform::Task<void> Fly(const std::string& sprite, Platform::Vector3 from, Platform::Vector3 to,
                             int64_t delayMs, bool needToScaleDown);
    const std::string& SpriteOf(const ICellItem& cellItem) const;

    Grid& _grid;
    const Platform::ITileMap& _tileMap;
    const ISpritesConfig& _spritesConfig;
    FlightView::Pool& _spritesPool;
    Platform::Tweener& _tweener;
    Platform::Scheduler& _loop;
    Platform::ILog& _log;
    // Every workshop announced since the animator was built, in creation order; never shortened.
    std::vector<std::weak_ptr<Workshop>> _createdWorkshops;
    Platform::Subscriptions _subscriptions;
    Platform::AsyncScope _flights;
};

} // namespace Hearthly::Merge
