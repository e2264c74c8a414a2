/*
 * Keeps the newest unsent text of each object and numbers it, and turns that state into JSON and
 * back. Two counters run side by side: _revisions numbers local writes, so an answer can be
 * matched to the exact text it was for, while _serverRevisions holds what the server is known to
 * have and gives the number to send next. Put adds a text, Acknowledge or Drop removes it, and
 * RaiseAbove lines both counters up with a server copy that was read.
 */
#include "Platform/GameServer/PendingUploads.h"

#include "Platform/Json.h"
#include "Platform/JsonReader.h"

#include <algorithm>
#include <vector>

namespace Hearthly::Platform
{

namespace
{
constexpr int FileVersion = 1;
// Revisions stay exact in every JSON reader.
constexpr int64_t MaxRevision = 9007199254740991LL;
} // namespace

// A new object starts at 1, since the map creates its counter as 0. With the counter at 4, the
// text gets 5 and replaces one still pending. At MaxRevision the number stops growing.
int64_t PendingUploads::Put(const GameServerWrite& object)
{
    const ObjectId id{object.Collection, object.Key};
    int64_t& last = _revisions[id];
    last = std::min(last + 1, MaxRevision);
    _uploads[id] = Upload{object, last};
    return last;
}

// Removes the upload only if it is still the text that was sent. If 5 was on its way when Put made
// 6, the answer for 5 returns false and 6 stays pending. The counter outlives the upload, so later
// writes go on counting from it.
bool PendingUploads::Acknowledge(const ObjectId& id, int64_t revision)
{
    int64_t& last = _revisions[id];
    last = std::max(last, revision);
    const auto it = _uploads.find(id);
    if (it == _uploads.end() || it->second.Revision != revision)
        return false;
    _uploads.erase(it);
    return true;
}

// Never lowers the held number, so a smaller answer has no effect; only RaiseAbove can do that.
void PendingUploads::Taken(const ObjectId& id, int64_t wireRevision)
{
    int64_t& held = _serverRevisions[id];
    held = std::max(held, wireRevision);
}

// One above what the server holds: 1 when nothing is known, 8 after 7. At MaxRevision it repeats
// the limit, which AtRevisionLimit lets a caller detect.
int64_t PendingUploads::WireRevision(const ObjectId& id) const
{
    const auto it = _serverRevisions.find(id);
    const int64_t held = it == _serverRevisions.end() ? 0 : it->second;
    return held >= MaxRevision ? MaxRevision : held + 1;
}

bool PendingUploads::AtRevisionLimit(const ObjectId& id) const
{
    const auto it = _serverRevisions.find(id);
    return it != _serverRevisions.end() && it->second >= MaxRevision;
}

void PendingUploads::RaiseAbove(const ObjectId& id, int64_t serverRevision)
{
    // What the server holds now, even when lower than seen before (its data was restored).
    _serverRevisions[id] = std::clamp<int64_t>(serverRevision, 0, MaxRevision);
    // The local counter never goes down, even when the server's number did. A pending text at or
    // below the server's revision is renumbered: pending 3 against server 7 becomes 8, while
    // pending 9 is left alone.
    int64_t& last = _revisions[id];
    last = std::max(last, serverRevision);
    if (const auto it = _uploads.find(id); it != _uploads.end() && it->second.Revision <= serverRevision)
    {
        last = std::min(last + 1, MaxRevision);
        it->second.Revision = last;
    }
}

void PendingUploads::Drop(const ObjectId& id, int64_t revision)
{
    // A newer text put in the meantime has another revision and is kept. The counter stays too, so
    // the dropped number is not given out again below the limit.
    if (const auto it = _uploads.find(id); it != _uploads.end() && it->second.Revision == revision)
        _uploads.erase(it);
}

std::optional<PendingUploads::Upload> PendingUploads::First() const
{
    if (_uploads.empty())
        return std::nullopt;
    // The first in map order, by collection and then key, not the oldest write.
    return _uploads.begin()->second;
}

std::string PendingUploads::ToJson() const
{
    nlohmann::json revisions = nlohmann::json::array();
    for (const auto& [id, revision] : _revisions)
    {
        nlohmann::json entry{{"collection", id.first}, {"key", id.second}, {"revision", revision}};
        // Left out when unknown, so that loading doesn't mistake it for a known 0.
        if (const auto held = _serverRevisions.find(id); held != _serverRevisions.end())
            entry["server_revision"] = held->second;
        revisions.push_back(std::move(entry));
    }
    nlohmann::json uploads = nlohmann::json::array();
    for (const auto& [id, upload] : _uploads)
        uploads.push_back({{"collection", id.first},
                           {"key", id.second},
                           {"value", upload.Object.Value},
                           {"revision", upload.Revision},
                           {"permission_read", upload.Object.PermissionRead},
                           {"permission_write", upload.Object.PermissionWrite}});
    return Json::Dump(
        nlohmann::json{{"version", FileVersion}, {"revisions", revisions}, {"pending", uploads}});
}

// All or nothing: entries are read into local maps and moved into the members only at the end, so
// a bad file leaves the current state as it was.
bool PendingUploads::FromJson(const std::string& text, std::string& error)
{
    const auto document = Json::Parse(text, "pending uploads", &error);
    if (!document)
        return false;
    std::vector<std::string> problems;
    JsonReader root(*document, "pending uploads", problems);
    // A missing version fails here as well, because an empty value differs from FileVersion.
    if (root["version"].Int() != FileVersion)
    {
        error = "pending uploads: unknown version";
        return false;
    }
    std::map<ObjectId, int64_t> revisions;
    std::map<ObjectId, int64_t> serverRevisions;
    std::map<ObjectId, Upload> uploads;
    for (const JsonReader& entry : root["revisions"].Elements())
    {
        const auto collection = entry["collection"].String();
        const auto key = entry["key"].String();
        const auto revision = entry["revision"].Int();
        // 0 is valid here: reading an object the server holds at 0 leaves such a counter. A
        // pending upload below needs at least 1, the lowest number Put gives.
        if (collection && key && revision && *revision >= 0 && *revision <= MaxRevision)
        {
            revisions[{*collection, *key}] = *revision;
            // Files written before it was kept have none: the first answer tells it.
            if (entry.Has("server_revision"))
            {
                const auto held = entry["server_revision"].Int();
                if (held && *held >= 0 && *held <= MaxRevision)
                    serverRevisions[{*collection, *key}] = *held;
                else
                    problems.push_back("pending uploads: bad revision entry");
            }
        }
        else
            problems.push_back("pending uploads: bad revision entry");
    }
    for (const JsonReader& entry : root["pending"].Elements())
    {
        const auto collection = entry["collection"].String();
        const auto key = entry["key"].String();
        const auto value = entry["value"].String();
        const auto revision = entry["revision"].Int();
        const auto read = entry["permission_read"].Int32();
        const auto write = entry["permission_write"].Int32();
        if (!collection || !key || !value || !revision || !read || !write || *revision < 1 ||
            *revision > MaxRevision)
        {
            problems.push_back("pending uploads: bad upload entry");
            continue;
        }
        const ObjectId id{*collection, *key};
        uploads[id] = Upload{GameServerWrite{*collection, *key, *value, *read, *write}, *revision};
        // Keeps the counter from falling behind a pending upload: with 3 in the counter and 5 on
        // the upload it becomes 5, and the next Put gives 6. A missing counter starts from 0.
        revisions[id] = std::max(revisions[id], *revision);
    }
    if (!problems.empty())
    {
        // One bad entry rejects the whole text, and only the first problem is reported.
        error = problems.front();
        return false;
    }
    _revisions = std::move(revisions);
    _serverRevisions = std::move(serverRevisions);
    _uploads = std::move(uploads);
    return true;
}

} // namespace Hearthly::Platform
