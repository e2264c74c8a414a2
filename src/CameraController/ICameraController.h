#pragma once

namespace Hearthly::Merge
{

// Moves the board's camera. Focus moves (gliding to a position or a house) come with the full
// camera; for now the player pans and zooms.
class ICameraController
{
public:
    virtual ~ICameraController() = default;
    // Allows or forbids scrolling at the screen's edge while an item is held.
    virtual void EnableAutoDrag(bool isEnabled) = 0;
    // Stops listening to input.
    virtual void Dispose() = 0;
};

} // namespace Hearthly::Merge
