#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Hearthly::Server
{

struct Account
{
    std::string UserId;
    std::string UserName;
};

// One login. Only hashes of the two tokens are kept; the tokens themselves exist only in the
// answer to the client.
struct SessionRecord
{
    std::string TokenHash;
    std::string RefreshHash;
    std::string UserId;
    int64_t TokenExpiresMs = 0;   // unix milliseconds
    int64_t RefreshExpiresMs = 0; // unix milliseconds
};

struct ObjectKey
{
    std::string Collection;
    std::string Key;
};

struct StoredObject
{
    std::string UserId;
    std::string Collection;
    std::string Key;
    std::string Value;
    int64_t Revision = 0;
    int PermissionRead = 1;
    int PermissionWrite = 1;
};

struct ObjectWrite
{
    std::string Collection;
    std::string Key;
    std::string Value;
    int64_t Revision = 0;
    int PermissionRead = 1;
    int PermissionWrite = 1;
};

struct WriteOutcome
{
    // False when some write is not the next revision of its object (nor a repeat): then nothing
    // of the request was written.
    bool Written = false;
    // For a refused request: index of each refused write and the revision the store holds (0: none).
    std::vector<std::pair<size_t, int64_t>> Conflicts;
};

// Where the server keeps accounts, sessions and storage objects. Every operation is one
// transaction and keeps nothing in memory between calls, so any number of server processes can
// share one database. Operations return false on a storage failure (error says why); the
// outputs are then unspecified. Safe to call from many threads at once.
class IServerStorage
{
  public:
    virtual ~IServerStorage() = default;

    // The account of a device. With create, a missing account is made with the given candidate
    // id and name; two first logins of one device at the same time still end with one account.
    virtual bool FindOrCreateDeviceAccount(const std::string& deviceHash, bool create,
                                           const std::string& newUserId, const std::string& newUserName,
                                           int64_t nowMs, Account& account, bool& found, bool& created,
                                           std::string& error) = 0;

    // Adds a session and drops the user's sessions whose refresh has expired.
    virtual bool InsertSession(const SessionRecord& session, int64_t nowMs, std::string& error) = 0;
    virtual bool FindSessionByToken(const std::string& tokenHash, SessionRecord& session, bool& found,
                                    std::string& error) = 0;
    // Replaces the session of a refresh token that has not expired by the new one (same user).
    // Of two refreshes with one token only one succeeds.
    virtual bool RotateSession(const std::string& refreshHash, int64_t nowMs, SessionRecord& replacement,
                               bool& rotated, std::string& error) = 0;
    virtual bool DeleteSessionByToken(const std::string& tokenHash, std::string& error) = 0;

    // The user's objects among the keys, in the order asked; missing ones are left out.
    virtual bool ReadObjects(const std::string& userId, const std::vector<ObjectKey>& keys,
                             std::vector<StoredObject>& objects, std::string& error) = 0;
    // All or nothing. A write is taken when its revision is the next one: 1 for a new object,
    // else the stored revision + 1. The same revision with the same value and permissions is a
    // repeat and is taken without change. An object at MaxRevision (only reachable before
    // revisions had to be the next one) takes any write at MaxRevision: the device's copy mends it.
    virtual bool WriteObjects(const std::string& userId, const std::vector<ObjectWrite>& writes,
                              int64_t nowMs, WriteOutcome& outcome, std::string& error) = 0;

    // The write of a request with a session token: when the token names a session that has not
    // expired at nowMs (authorized), WriteObjects for its user (session.UserId). A backend may do
    // both in one round trip.
    virtual bool WriteObjectsWithToken(const std::string& tokenHash, const std::vector<ObjectWrite>& writes,
                                       int64_t nowMs, SessionRecord& session, bool& authorized,
                                       WriteOutcome& outcome, std::string& error)
    {
        bool found = false;
        authorized = false;
        if (!FindSessionByToken(tokenHash, session, found, error))
            return false;
        if (!found || session.TokenExpiresMs <= nowMs)
            return true;
        authorized = true;
        return WriteObjects(session.UserId, writes, nowMs, outcome, error);
    }

    // Keeps a batch of analytics lines for the user. A batch id the user already sent is a repeat
    // (an answer lost on the way): nothing is stored again and repeat is set.
    virtual bool StoreAnalyticsBatch(const std::string& userId, const std::string& batchId,
                                     const std::string& lines, int64_t lineCount, int64_t nowMs, bool& repeat,
                                     std::string& error) = 0;

    // True when the database answers a trivial query now.
    virtual bool Ping(std::string& error) = 0;

    // Every row as text in a fixed order: lets tests tell whether a request changed anything.
    virtual bool DumpAll(std::string& text, std::string& error) = 0;
};

} // namespace Hearthly::Server
