#pragma once

#include "IServerStorage.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct sqlite3;

namespace Hearthly::Server
{

// The embedded backend: one SQLite file (WAL journal, full sync, so an answered write is on the
// disk). Writes go to one thread that commits every write waiting at once (group commit); reads
// use a few connections of their own.
class SqliteServerStorage final : public IServerStorage
{
  public:
    // What a piece of work inside the shared write transaction did.
    enum class JobResult
    {
        Keep,    // its changes go into the commit
        Discard, // refused (a conflict): its changes are undone, the others' kept
        Failed,  // a database error
    };

    SqliteServerStorage() = default;
    ~SqliteServerStorage() override;
    SqliteServerStorage(const SqliteServerStorage&) = delete;
    SqliteServerStorage& operator=(const SqliteServerStorage&) = delete;

    // Opens (creating when missing) the database and its tables. ":memory:" gives a private
    // in-memory database (fuzzing).
    bool Open(const std::string& path, std::string& error);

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
    bool StoreAnalyticsBatch(const std::string& userId, const std::string& batchId, const std::string& lines,
                             int64_t lineCount, int64_t nowMs, bool& repeat, std::string& error) override;
    bool Ping(std::string& error) override;
    bool DumpAll(std::string& text, std::string& error) override;

  private:
    using Work = std::function<JobResult(sqlite3*, std::string&)>;
    struct Job
    {
        const Work* Task = nullptr;
        bool Done = false;
        bool Ok = false;
        std::string Error;
        // Woken once its commit is done: only the writers of that commit wake.
        std::condition_variable Finished;
    };

    bool Execute(const char* sql, std::string& error);
    static bool Execute(sqlite3* db, const char* sql, std::string& error);
    // Runs the work in the next commit and returns once that commit is durable (or failed).
    bool RunWrite(const Work& work, std::string& error);
    bool RunRead(const Work& work, std::string& error);
    void CommitLoop();

    static constexpr size_t ReaderCount = 16;

    sqlite3* _db = nullptr; // the committer's
    // Reads, each connection by one request at a time; none for an in-memory database, whose
    // reads queue with the writes. A read takes any idle connection, so it waits only when all
    // are busy.
    std::vector<sqlite3*> _readers;
    std::mutex _readerMutex;
    std::condition_variable _readerFree;
    std::vector<sqlite3*> _idleReaders;
    std::mutex _queueMutex;
    std::condition_variable _queueChanged;
    std::vector<Job*> _queue;
    bool _stopping = false;
    std::thread _committer;
};

} // namespace Hearthly::Server
