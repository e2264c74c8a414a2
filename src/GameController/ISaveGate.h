#pragma once

#include "Platform/Task.h"

namespace Hearthly::Merge
{

// What the board's start-up asks the save system. The save service comes later; NullSaveGate
// has no saved board, so every start builds the board from the level's tile maps.
class ISaveGate
{
  public:
    virtual ~ISaveGate() = default;
    // No board file for this scene.
    virtual bool IsEmpty() const = 0;
    // Restores the saved board. False when there was nothing to restore after all (the saved board
    // was unreadable and kept aside, or the server said there is none): the level is imported.
    virtual Platform::Task<bool> LoadFromSave() = 0;
    // Starts saving.
    virtual void Init() = 0;
    // Reads the player's counters again; with needToUpdateEnergy, energy grows for the time away.
    virtual void LoadPlayerInfoFromSave(bool needToUpdateEnergy) = 0;
};

} // namespace Hearthly::Merge
