#pragma once

#include "Core/ItemId.h"
#include "Platform/Event.h"
#include "Platform/Task.h"
#include "Platform/Vector.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Hearthly::Platform
{
class Scheduler;
}

namespace Hearthly::Merge
{

class BuildingConfig;
class CellItemFactory;
class CellItemMovingAnimator;
class CharacterModel;
class Grid;
class ICellItem;
class ICookingSystem;
class IFeedingSystem;
class IStorehouse;

// The flights of the farm economy, run by the moving animator: ingredients into the pot, dishes to
// the character who eats them, feeding rewards and basket products onto the board. Items that come
// onto the board reserve their cell, fly there and land one after the other, like the animator's own.
class FarmFlights
{
public:
    struct Services
    {
        CellItemMovingAnimator& Animator;
        Grid& Board;
        IStorehouse& Storehouse;
        CellItemFactory& CellItems;
        Platform::Scheduler& Loop;
        // The camera's focus move (seconds): an ingredient flies once the camera is on the pot.
        float FocusTimeSeconds = 1.0f;
        // Each flow listens only when its source is given.
        ICookingSystem* Cooking = nullptr;
        IFeedingSystem* Feeding = nullptr;
        std::vector<BuildingConfig*> Houses;
        // The world position of a character's view (the zero vector when the scene has none).
        std::function<Platform::Vector3(ItemId)> CharacterPosition;
    };

    explicit FarmFlights(Services services);
    ~FarmFlights();
    FarmFlights(const FarmFlights&) = delete;
    FarmFlights& operator=(const FarmFlights&) = delete;

    // Removes every subscription; flights under way go on in the animator.
    void Dispose();

    // What a full basket of the house becomes on the board (a fresh item, creation completed); the
    // storage house has no product and gives nothing.
    static std::shared_ptr<ICellItem> CreateBasketProduct(CellItemFactory& factory, const BuildingConfig& house);

private:
    Platform::Task<void> DishesToCharacter(ItemId character, ItemId dish, int32_t count);
    Platform::Task<void> FeedingRewards(CharacterModel& model);
    Platform::Task<void> ItemIntoPot(std::shared_ptr<ICellItem> item);
    Platform::Task<void> BasketProduct(BuildingConfig& house, Platform::Vector3 from);
    Platform::Vector3 BottomLeft() const;
    Platform::Vector3 CharacterAt(ItemId character) const;

    Services _s;
    Platform::Subscriptions _subscriptions;
};

} // namespace Hearthly::Merge
