#pragma once

#include "GameController/ISaveGate.h"

#include <string>
#include <vector>

namespace Hearthly::Merge::Save
{

// Keeps the whole game across runs: records in the device's store, one board file per scene, and
// a copy on the game server when one is configured. The board controller drives the board's load
// and starts saving (ISaveGate); the composition root restores the records at launch and tells it
// about focus and quitting.
class ISaveSystem : public ISaveGate
{
public:
    // The records of every service, once per launch, before any board controller starts.
    virtual void LoadRecords() = 0;
    // Stops saving the scene (the save loop ends at its next turn).
    virtual void DeInit() = 0;
    virtual bool SoundSettingsSaved() const = 0;
    virtual void LoadSoundsSettings() = 0;
    // The user id the game server gave, or empty (offline, or not logged in yet).
    virtual std::string GetUserId() const = 0;
    // Save folders of other data versions (the current version's own folder left out).
    virtual std::vector<std::string> PreviousInstalledVersions() const = 0;
    virtual void CompleteTutorial() = 0;
    virtual bool IsTutorialCompleted() const = 0;
    // A last snapshot of everything, written and committed before this returns.
    virtual void SaveNow() = 0;
    // Focus lost: saves now; focus regained: catches the time away up.
    virtual void OnApplicationFocus(bool hasFocus) = 0;
    // Saves now and stops for good.
    virtual void Dispose() = 0;
};

} // namespace Hearthly::Merge::Save
