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

// The uploads the game server has not taken yet, one per object (the newest text only), the
// last revision given to each object (so revisions keep rising across restarts) and the revision
// the server was last seen to hold. The server takes only the next revision of an object, so a
// text goes on the wire as the server's revision + 1 (WireRevision); the revision the caller got
// names the text in acknowledgements. Kept as JSON in a file of the data folder. Not
// thread-safe: the client guards it.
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
    // The server took a text at this wire revision.
    void Taken(const ObjectId& id, int64_t wireRevision);
    // The revision to send the object's next text with: the next one after the server's.
    int64_t WireRevision(const ObjectId& id) const;
    // Whether the server's copy sits at the largest revision (written before revisions had to be
    // the next one): the device's text then replaces it at that revision.
    bool AtRevisionLimit(const ObjectId& id) const;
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
    std::map<ObjectId, int64_t> _serverRevisions;
};

} // namespace Hearthly::Platform
