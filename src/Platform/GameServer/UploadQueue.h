#pragma once

#include "Platform/GameServer/IHttpTransport.h"
#include "Platform/GameServer/PendingUploads.h"
#include "Platform/IGameServerClient.h"

#include <filesystem>
#include <optional>
#include <set>
#include <string>

namespace Hearthly::Platform
{

class ILog;

// A client's uploads the server has not taken yet, kept in the pending file, and what the server's
// answer to an upload does to them. Not thread-safe: the client guards it.
class UploadQueue
{
  public:
    // An upload on its way: the object's newest text at the revision it goes with.
    struct Attempt
    {
        PendingUploads::ObjectId Id;
        PendingUploads::Upload Upload;
        int64_t WireRevision = 0;
        std::string Body;
    };
    // What an answer did.
    struct Outcome
    {
        bool Done = false;    // taken or refused for good: the next upload may go at once
        bool Changed = false; // the pending uploads changed and want writing
        std::optional<GameServerUpload> Announce;
    };

    // Reads the pending file; one that can not be read is kept aside (never overwritten) and the
    // queue starts empty.
    UploadQueue(std::filesystem::path file, ILog& log);

    PendingUploads& Pending() { return _pending; }
    const PendingUploads& Pending() const { return _pending; }

    std::optional<Attempt> Next() const;
    Outcome Answer(const Attempt& attempt, const HttpReply& reply);

    // The file's text as it stands, and its writing (atomic; a failure is logged).
    std::string Text() const { return _pending.ToJson(); }
    void Write(const std::string& text);
    void Write() { Write(Text()); }

  private:
    std::filesystem::path _file;
    ILog& _log;
    PendingUploads _pending;
    std::set<PendingUploads::ObjectId> _reportedStuck; // each told once a run
};

} // namespace Hearthly::Platform
