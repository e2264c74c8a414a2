#pragma once

#include "Platform/Event.h"
#include "Platform/Task.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Hearthly::Merge::Save
{

// What the save system needs of the game server: an adapter over the game-server client. The
// save loop never waits on it, apart from the one read at the start of a new install, which has a
// time limit.
class ISaveMirror
{
public:
    struct ReadResult
    {
        // False when the server could not say (offline, error, time limit).
        bool Known = false;
        // The object's value when the server holds one.
        std::optional<std::string> Value;
        int64_t Revision = 0;
    };

    virtual ~ISaveMirror() = default;
    virtual bool IsLoggedIn() const = 0;
    // The user id the server gave; empty without a login.
    virtual std::string UserId() const = 0;
    virtual Platform::Task<ReadResult> Read(std::string key, int64_t timeoutMs) = 0;
    // Queues the text as the object's newest value, saved on the device as localRevision;
    // Confirmed follows once the server holds that very text.
    virtual void Write(std::string key, std::string value, int64_t localRevision) = 0;
    // (key, the device's revision, the revision the server keeps it under).
    virtual Platform::Event<std::string, int64_t, int64_t>& Confirmed() = 0;
};

} // namespace Hearthly::Merge::Save
