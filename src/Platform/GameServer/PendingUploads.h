#pragma once

#include "Platform/IGameServerClient.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace Hearthly::Platform
{

class ILog;

// The uploads the game server has not taken yet, one per object (the newest text only), and the
// last revision given to each object, so revisions keep rising across restarts. Kept as JSON in
// a file of the data folder. Not thread-safe: the client guards it.
class PendingUploads
{
public:
    struct Upload
    {
        GameServerWrite Object;
        int64_t Revision = 0;
    };
    using ObjectId = std::pair<std::string, std::string>; // collection, key

    // Replaces the object's pending text; returns its new revision.
    int64_t Put(const GameServerWrite& object);
    // Drops the upload when it still is that revision (a newer text may have come meanwhile).
    bool Acknowledge(const ObjectId& id, int64_t revision);
    // The server holds this revision: later revisions of the object go above it. A pending upload
    // at or below it is moved above it, so the device's newest text still wins.
    void RaiseAbove(const ObjectId& id, int64_t serverRevision);
    void Drop(const ObjectId& id, int64_t revision);

    std::optional<Upload> First() const;
    bool Has(const ObjectId& id) const { return _uploads.count(id) != 0; }
    size_t Count() const { return _uploads.size(); }

    std::string ToJson() const;
    // Reads the file's text. False (and nothing changed) when it is not a pending-uploads file.
    bool FromJson(const std::string& text, std::string& error);

private:
    std::map<ObjectId, Upload> _uploads;
    std::map<ObjectId, int64_t> _revisions;
};

} // namespace Hearthly::Platform
