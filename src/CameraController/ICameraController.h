#pragma once

#include "Core/HouseId.h"
#include "Platform/Task.h"
#include "Platform/Vector.h"

namespace Hearthly::Merge
{

// Moves the board's camera for the other parts of the game: glides to a place or a house, and
// scrolling at the screen's edge while an item is held.
class ICameraController
{
  public:
    virtual ~ICameraController() = default;
    // After delayMs, glides to the position (its depth is ignored); completes when the glide ends
    // or a later one stops it. A controller without a camera to move completes at once.
    virtual Platform::Task<void> FocusOn(Platform::Vector3 position, int delayMs)
    {
        (void)position;
        (void)delayMs;
        return Platform::CompletedTask();
    }
    // Glides to the house; completes at once for a house the scene does not have.
    virtual Platform::Task<void> FocusOnHouse(HouseId houseId)
    {
        (void)houseId;
        return Platform::CompletedTask();
    }
    // Allows or forbids scrolling at the screen's edge while an item is held.
    virtual void EnableAutoDrag(bool isEnabled) = 0;
    // Stops listening to input and to the game.
    virtual void Dispose() = 0;
};

} // namespace Hearthly::Merge
