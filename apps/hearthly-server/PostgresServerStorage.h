#pragma once

#include "IServerStorage.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

struct pg_conn;

namespace Hearthly::Server
{

// The shared backend: a PostgreSQL database through libpq, for any number of server processes
// behind a load balancer. Everything lives in the database; the process keeps only a pool of
// connections. A connection that broke (or that the server closed while it sat in the pool) is
// opened again before its next use.
class PostgresServerStorage final : public IServerStorage
{
  public:
    // A pool size of 0 takes one connection per core.
    explicit PostgresServerStorage(size_t poolSize = 0);
    ~PostgresServerStorage() override;
    PostgresServerStorage(const PostgresServerStorage&) = delete;
    PostgresServerStorage& operator=(const PostgresServerStorage&) = delete;

    // Connects once and creates the tables when missing (under a lock, so processes that start
    // together do not race).
    // The password, when given, goes to libpq apart from the URI (which then holds none).
    bool Open(const std::string& connectionUri, std::string& error, const std::string& password = {});

    bool FindOrCreateDeviceAccount(const std::string& deviceHash, bool create, const std::string& newUserId,
                                   const std::string& newUserName, int64_t nowMs, Account& account,
                                   bool& found, bool& created, std::string& error) override;
    bool InsertSession(const SessionRecord& session, int64_t nowMs, std::string& error) override;
    bool FindSessionByToken(const std::string& tokenHash, SessionRecord& session, bool& found,
                            std::string& error) override;
    bool RotateSession(const std::string& refreshHash, int64_t nowMs, SessionRecord& replacement,
                       bool& rotated, std::string& error) override;
    bool DeleteSessionByToken(const std::string& tokenHash, std::string& error) override;
    bool ReadObjects(const std::string& userId, const std::vector<ObjectKey>& keys,
                     std::vector<StoredObject>& objects, std::string& error) override;
    bool WriteObjects(const std::string& userId, const std::vector<ObjectWrite>& writes, int64_t nowMs,
                      WriteOutcome& outcome, std::string& error) override;
    bool WriteObjectsWithToken(const std::string& tokenHash, const std::vector<ObjectWrite>& writes,
                               int64_t nowMs, SessionRecord& session, bool& authorized, WriteOutcome& outcome,
                               std::string& error) override;
    bool StoreAnalyticsBatch(const std::string& userId, const std::string& batchId, const std::string& lines,
                             int64_t lineCount, int64_t nowMs, bool& repeat, std::string& error) override;
    bool Ping(std::string& error) override;
    bool DumpAll(std::string& text, std::string& error) override;

  private:
    class Lease;
    struct PendingWrite;
    pg_conn* Acquire(std::string& error);
    // Prepares the write statements on a connection (once the tables exist).
    bool Prepare(pg_conn* connection);
    // Opens a broken or stale connection again, statements prepared.
    bool Reconnect(pg_conn* connection);
    void Release(pg_conn* connection);
    // Writes of several requests waiting at once go in one transaction (one commit, one flush of
    // the log), each checked on its own; answered only once that commit is done.
    void CommitBatch(const std::vector<PendingWrite*>& batch);
    bool QueueWrite(PendingWrite& pending);
    void WakeNextCommitter(size_t maxCommitters);

    std::string _uri;
    std::string _password;
    size_t _poolSize;
    std::mutex _mutex;
    std::condition_variable _returned;
    std::vector<pg_conn*> _idle;
    size_t _open = 0;
    std::atomic<bool> _tablesReady{false};
    std::mutex _writeMutex;
    std::deque<PendingWrite*> _pendingWrites;
    size_t _committers = 0;
};

} // namespace Hearthly::Server
