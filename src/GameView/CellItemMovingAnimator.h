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
class ICamera;
class ILog;
class ITileMap;
class Scheduler;
class Tweener;
} // namespace Hearthly::Platform

namespace Hearthly::Merge::Config
{
class ILevelupRewardsConfig;
} // namespace Hearthly::Merge::Config

namespace Hearthly::Merge
{

class Cell;
class GameModelFactories;
class Grid;
class ICellItem;
class IMagicFlowerAttribute;
class IPlayerInfo;
class IProducible;
class ISellingItemsSystem;
class ISpritesConfig;
class Workshop;

// Everything that crosses the screen on its way onto the board or off it. For the items it brings
// it is more than a view: it reserves the destination cell, flies the item's picture there and
// only then puts the item on the cell; the items of one event land one after the other, while
// different events fly side by side. Its flows:
//   - a product of a chest or an obstacle (the grid's ItemProduced, destination already reserved),
//   - a workshop's product (to the free cell nearest to the workshop),
//   - the level-up rewards (to the first free cells, from the top left of the screen),
//   - the coin of a sale (a picture from the sold item to the top of the screen),
//   - the star of a magic flower (a picture from the flower to the cell it unlocks).
// Dishes, pot ingredients, task items and rewards and house baskets join with their services.
//
// Flights run in screen space: both ends are turned into screen points when a flight starts, so a
// target on the interface stays put when the camera moves. The pictures come from a pool; the game
// scene draws them (Flights()) over the interface, so a coin flies over its counter. Once the pool and the tweens have grown to the largest
// number of flights in the air at one time, a frame of flying allocates nothing.
class CellItemMovingAnimator
{
  public:
    // One flight, at constant speed.
    static constexpr int64_t FlightDurationMs = 500;
    // The shrinking after a flight into a counter or the storehouse.
    static constexpr int64_t ShrinkDurationMs = 1000;
    // The star of a magic flower takes its time: the cell opens a second after the level-up.
    static constexpr int64_t UnlockStarDurationMs = 1000;
    // Whatever was sold, a coin of this level flies to the coin target.
    static constexpr int32_t SaleCoinLevel = 4;
    // Viewport points: fractions of the screen from its bottom-left corner.
    static constexpr Platform::Vector2 TopLeft{0.0f, 1.0f};
    static constexpr Platform::Vector2 BottomLeft{0.0f, 0.0f};
    static constexpr Platform::Vector2 CoinTarget{0.7f, 0.9f};

    struct Services
    {
        Grid& Board;
        // Cell centres.
        const Platform::ITileMap& TileMap;
        const ISpritesConfig& SpritesConfig;
        FlightView::Pool& Pictures;
        Platform::Tweener& Tweener;
        Platform::Scheduler& Loop;
        Platform::ILog& Log;
        // The main camera, for the screen points. Without one a screen point is the world point's
        // (x, y) and the viewport is the unit square at the origin.
        const Platform::ICamera* MainCamera = nullptr;
        // Each flow below listens only when its source is given.
        // Workshops (their products), item creation (level-up rewards), magic flowers (stars).
        GameModelFactories* Factories = nullptr;
        // Level-up rewards: both are needed, and Factories.
        IPlayerInfo* PlayerInfo = nullptr;
        const Config::ILevelupRewardsConfig* LevelupRewards = nullptr;
        // The coin of a sale.
        ISellingItemsSystem* SellingItems = nullptr;
    };

    explicit CellItemMovingAnimator(Services services);
    // Ends the flights under way (their pictures go back to the pool; items not yet landed stay off
    // the board).
    ~CellItemMovingAnimator();
    CellItemMovingAnimator(const CellItemMovingAnimator&) = delete;
    CellItemMovingAnimator& operator=(const CellItemMovingAnimator&) = delete;

    // The item flight: after delaySeconds the item leaves its cell (when the cell still holds it),
    // its picture flies from `from` to `to` (world points) and, with needToScaleDown, shrinks away
    // there. Completes when the picture is back in its pool. A task kept by the caller must not
    // outlive the animator.
    Platform::Task<void> AnimatedMoveItem(std::shared_ptr<ICellItem> cellItem, Platform::Vector3 from,
                                          Platform::Vector3 to, float delaySeconds, bool needToScaleDown);
    // Between two cell centres, without shrinking.
    Platform::Task<void> AnimatedMoveItem(std::shared_ptr<ICellItem> cellItem, const Cell& from,
                                          const Cell& to, float delaySeconds);
    // A picture without an item: shown at `from` at once, it flies after delaySeconds. Nothing on the
    // board changes.
    Platform::Task<void> AnimatedMoveItem(ItemId itemId, int32_t level, Platform::Vector3 from,
                                          Platform::Vector3 to, float delaySeconds);
    // Reserves the cell for the item (unless it already is), flies the item from `from` to it,
    // then puts it there. The flows of other services (task rewards) place their items with it.
    Platform::Task<void> Place(std::shared_ptr<ICellItem> cellItem, Platform::Vector3 from,
                               Cell& destination);
    // Starts the item flight and does not wait for it; the animator owns it.
    void AnimatedMoveWithoutWaiting(std::shared_ptr<ICellItem> cellItem, Platform::Vector3 from,
                                   Platform::Vector3 to, float delaySeconds, bool needToScaleDown = false);

    // Placing: reserves the cell for the item (unless it already is), flies the item from `from` to
    // it, then puts it there. For the flows of other services (FarmFlights).
    Platform::Task<void> PlaceItem(std::shared_ptr<ICellItem> cellItem, Platform::Vector3 from, Cell& destination)
    {
        return Place(std::move(cellItem), from, destination);
    }
    // Runs a flow that the animator owns, like its own: it ends with the animator.
    void Run(Platform::Task<void> flow);
    // Removes every subscription. Flights and placements under way go on.
    void Dispose();

    // The pictures in the air, for the renderer.
    const std::vector<FlightView*>& Flights() const;
    // Flights and placements under way that the animator owns.
    size_t PlacementsInProgress() const { return _flights.RunningCount(); }

    // --- places ---
    Platform::Vector3 CellCentre(const Cell& cell) const;
    Platform::Vector2 WorldToScreen(const Platform::Vector3& world) const;
    Platform::Vector3 ScreenToWorld(const Platform::Vector2& screen) const;
    // A viewport point (fractions from the bottom-left corner) as a screen point (y down).
    Platform::Vector2 ViewportToScreen(const Platform::Vector2& viewport) const;

  private:
    void PlayerInfo_LevelupAccepted();
    void Grid_ItemProduced(const std::shared_ptr<ICellItem>& cellItem, Cell* from, Cell* to);
    void Factory_WorkshopCreated(const std::shared_ptr<Workshop>& workshop);
    void Workshop_ResourcesProduced(IProducible& source, const std::shared_ptr<ICellItem>& cellItem);
    void SellingItems_ItemSold(const std::shared_ptr<ICellItem>& cellItem);
    void Factory_MagicFlowerCreated(const std::shared_ptr<IMagicFlowerAttribute>& flower);
    void MagicFlower_CellItemUnlocked(const std::shared_ptr<ICellItem>& flower,
                                      const std::shared_ptr<ICellItem>& unlocked);

    Platform::Task<void> PlaceLevelupRewards(int32_t playerLevel);
    void Land(const std::shared_ptr<ICellItem>& cellItem, const Platform::CellPosition& destination);
    // A picture from one screen point to another, waiting delayMs at the start.
    Platform::Task<void> Fly(const std::string& sprite, Platform::Vector2 from, Platform::Vector2 to,
                             int64_t delayMs, int64_t durationMs, bool needToScaleDown);
    const std::string& SpriteOf(const ICellItem& cellItem) const;

    Services _s;
    // Every workshop announced since the animator was built, in creation order.
    std::vector<std::weak_ptr<Workshop>> _createdWorkshops;
    Platform::Subscriptions _subscriptions;
    // Last: destroyed first, so no flight outlives what it uses.
    Platform::AsyncScope _flights;
};

} // namespace Hearthly::Merge
