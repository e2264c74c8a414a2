#pragma once

#include "Platform/Event.h"
#include "Platform/LocalDateTime.h"

#include <string>
#include <string_view>

namespace Hearthly::Merge::Save
{

// A service's saved record that the save system keeps without knowing it: houses, pots, feeding,
// task and dialog states, tutorial flags. Registered with the save system before the records are
// restored; restored in the order of registration after the player, storehouse and content
// unlocker, and written whenever Changed is raised (also while no scene saves).
class ISaveRecord
{
public:
    virtual ~ISaveRecord() = default;
    // The store's key. A key without "_1.07" gets a version marker beside it.
    virtual std::string Key() const = 0;
    virtual Platform::Event<>& Changed() = 0;
    // The record as it stands; stamps its SaveTime members with now.
    virtual std::string Write(const Platform::LocalDateTime& now) = 0;
    // Checks the whole text before applying anything; false (with the reason) leaves the service
    // as it was, and the save system keeps the text aside.
    virtual bool Read(std::string_view text, const Platform::LocalDateTime& now, std::string& error) = 0;
    // The application is back in the foreground: catch up the time away, from the record as it
    // was last saved (empty when there is none).
    virtual void CatchUp(std::string_view /*savedText*/, const Platform::LocalDateTime& /*now*/) {}
    // The application goes to the background.
    virtual void FocusLost() {}
    // A scene's board is up, restored from its save or built from the level, before saving starts.
    virtual void BoardLoaded() {}
};

} // namespace Hearthly::Merge::Save
