#pragma once

#include "Platform/Event.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace Hearthly::Platform
{

// A login on the game server. The tokens stay inside the client.
struct GameServerSession
{
    std::string UserId;
    std::string UserName;
    bool Created = false;             // this login made the account
    int64_t RefreshExpiresUnixMs = 0; // after this the client must authenticate again

    bool IsRefreshExpired(int64_t nowUnixMs) const { return nowUnixMs >= RefreshExpiresUnixMs; }
};

struct GameServerError
{
    int Status = 0; // the HTTP status; 0 when no answer came (no network, server down, timeout)
    std::string Message;
};

struct GameServerAuthResult
{
    std::optional<GameServerSession> Session; // none on failure
    GameServerError Error;
};

struct GameServerObject
{
    std::string Collection;
    std::string Key;
    std::string UserId;
    std::string Value;
    int64_t Revision = 0;
};

struct GameServerReadResult
{
    bool Ok = false;                        // the server answered
    std::optional<GameServerObject> Object; // none when the server holds no such object
    GameServerError Error;
};

// An object to store: owner-only read and write (1) is what the game uses.
struct GameServerWrite
{
    std::string Collection;
    std::string Key;
    std::string Value;
    int PermissionRead = 1;
    int PermissionWrite = 1;
};

// The server took (or refused for good) the upload of an object.
struct GameServerUpload
{
    std::string Collection;
    std::string Key;
    int64_t Revision = 0; // the revision the server now holds from us
    bool Accepted = false;
    GameServerError Error; // why it was refused, when it was
};

// The answer to a batch of analytics lines.
struct GameServerAnalyticsResult
{
    bool Ok = false;     // the server keeps the batch (or already had it)
    bool Repeat = false; // the server had this batch id already
    GameServerError Error;
};

// The game's connection to its game server (docs/SERVER.md). Every answer arrives later on the
// run loop, never inside the call, so nothing on the main thread waits on the network. The game
// runs fully without a server: every call then simply fails or stays pending.
class IGameServerClient
{
  public:
    virtual ~IGameServerClient() = default;

    // Logs in with the device id; with create, a missing account is made. The device id is a
    // credential: the client never logs or stores it.
    virtual void AuthenticateDevice(const std::string& deviceId, bool create,
                                    std::function<void(const GameServerAuthResult&)> done) = 0;
    // Reads one object (the user id names the owner; only one's own objects can be read).
    virtual void ReadObject(const std::string& collection, const std::string& key, const std::string& userId,
                            std::function<void(const GameServerReadResult&)> done) = 0;
    // Queues the newest text of an object for upload, replacing any text of the same object not
    // yet uploaded, and returns the revision it will carry. Pending uploads survive a restart;
    // they are sent while a login exists and retried until the server takes them.
    virtual int64_t WriteObject(const GameServerWrite& object) = 0;
    // Sends a batch of analytics lines (JSON lines, each ended by a line break) under an id of the
    // caller's; the same id again is taken as a repeat and not stored twice. Needs a login, like
    // the storage calls. One attempt: retrying is the caller's choice.
    virtual void UploadAnalytics(const std::string& batchId, const std::string& lines,
                                 std::function<void(const GameServerAnalyticsResult&)> done) = 0;
    // Ends the login on the server (pending uploads stay for the next login).
    virtual void Logout(std::function<void()> done) = 0;

    // The login as the run loop last heard of it.
    virtual const std::optional<GameServerSession>& Session() const = 0;
    // True while some text of the object is not yet on the server.
    virtual bool HasPendingUpload(const std::string& collection, const std::string& key) const = 0;
    virtual size_t PendingUploadCount() const = 0;

    // Raised on the run loop when an upload was taken (or refused for good).
    virtual Event<const GameServerUpload&>& ObjectUploaded() = 0;
};

} // namespace Hearthly::Platform
