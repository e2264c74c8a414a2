/*
 * Keeps accounts, sessions, objects and analytics batches in one SQLite database. Open has to
 * succeed first: it prepares the write connection, a pool of read connections and the committer
 * thread. Each operation wraps its SQL in a job; a read runs on the caller's thread with a
 * borrowed connection, while a write is queued and its caller sleeps until the committer has
 * committed it with its neighbours. A job answers Keep, Discard or Failed, which decides whether
 * its changes stay and whether the caller sees an error. Results come back through reference
 * parameters and count only when the call returns true.
 */
#include "SqliteServerStorage.h"

#include "RevisionRule.h"
#include "ServerStatements.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace Hearthly::Server
{

namespace
{

// A prepared statement whose parameters are bound, never spliced into the text. The Nth value
// bound goes to `$N` (the shared statements' notation), else to the Nth `?`.
class Statement
{
  public:
    // A statement that does not compile leaves _stmt null instead of throwing. Bind then does
    // nothing and Step returns SQLITE_ERROR, so a caller that checks Step needs no separate check
    // here.
    Statement(sqlite3* db, const char* sql) : _db(db)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &_stmt, nullptr) != SQLITE_OK)
            _stmt = nullptr;
    }
    ~Statement() { sqlite3_finalize(_stmt); }
    // A copy would finalize the same statement twice.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Ok() const { return _stmt != nullptr; }
    Statement& Bind(const std::string& text)
    {
        // SQLITE_TRANSIENT makes SQLite copy the text at once, so the caller's string may go away
        // before Step.
        if (const int index = Next(); index > 0)
            sqlite3_bind_text(_stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Bind(int64_t number)
    {
        if (const int index = Next(); index > 0)
            sqlite3_bind_int64(_stmt, index, number);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Step() { return _stmt ? sqlite3_step(_stmt) : SQLITE_ERROR; }
    // A NULL column reads as an empty string. The text is copied because SQLite's pointer ends
    // with the next Step or Reset.
    std::string Text(int column) const
    {
        // The text is fetched before its byte count, so that the count belongs to the converted
        // text. Using the count keeps any zero byte inside the value.
        const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(_stmt, column));
        return data ? std::string(data, static_cast<size_t>(sqlite3_column_bytes(_stmt, column)))
                    : std::string();
    }
    int64_t Int(int column) const { return sqlite3_column_int64(_stmt, column); }
    // Makes the statement ready for another round of values; SQLite refuses new bindings on a
    // statement that has been stepped and not reset. Call it only when Ok() is true.
    void Reset()
    {
        sqlite3_reset(_stmt);
        sqlite3_clear_bindings(_stmt);
        _index = 0;
    }
    std::string Error() const { return sqlite3_errmsg(_db); }

  private:
    // Where the next value goes; 0 when the statement does not use it.
    int Next()
    {
        // The count goes up even when the value is dropped, so later values keep their numbers.
        // PruneSessions uses only $3 and $6: of six values bound, the third goes to SQLite's index
        // 1, the sixth to index 2, and the others nowhere.
        ++_index;
        if (_stmt == nullptr)
            return 0;
        const int named = sqlite3_bind_parameter_index(_stmt, ("$" + std::to_string(_index)).c_str());
        if (named > 0)
            return named;
        // A plain ? has no name. Without the name test, value 1 of PruneSessions would land on
        // index 1, which is the parameter named $3.
        return _index <= sqlite3_bind_parameter_count(_stmt) &&
                       sqlite3_bind_parameter_name(_stmt, _index) == nullptr
                   ? _index
                   : 0;
    }

    sqlite3* _db;
    sqlite3_stmt* _stmt = nullptr;
    int _index = 0;
};

} // namespace

SqliteServerStorage::~SqliteServerStorage()
{
    {
        // Set under the mutex so that the committer can not check the flag, miss the change and
        // then sleep through the notification.
        std::lock_guard lock(_queueMutex);
        _stopping = true;
    }
    _queueChanged.notify_all();
    // The committer empties the queue before it ends and works on _db, so it is joined before a
    // connection is closed. If Open never got as far as starting it, there is nothing to join. No
    // other call may still be running.
    if (_committer.joinable())
        _committer.join();
    for (sqlite3* reader : _readers)
        sqlite3_close(reader);
    sqlite3_close(_db);
}

// Runs on the write connection. Once Open has started the committer, only that thread may use it,
// because the connections carry no mutex of their own.
bool SqliteServerStorage::Execute(const char* sql, std::string& error)
{
    return Execute(_db, sql, error);
}

bool SqliteServerStorage::Execute(sqlite3* db, const char* sql, std::string& error)
{
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK)
    {
        // SQLite allocates the message and may leave it null; it has to be freed with
        // sqlite3_free. On success error is left as it was.
        error = std::string("sqlite: ") + (message ? message : "error");
        sqlite3_free(message);
        return false;
    }
    return true;
}

namespace
{

sqlite3* OpenConnection(const std::string& path, int flags, std::string& error)
{
    // SQLite's memory statistics take one process-wide lock on every allocation, which every
    // reader then waits on. Only possible before SQLite starts; later it is a harmless no-op.
    static const int noStatistics = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    (void)noStatistics;
    sqlite3* db = nullptr;
    // SQLITE_OPEN_NOMUTEX requires that one thread at a time uses a connection. The reader pool
    // and the single committer keep that rule.
    if (sqlite3_open_v2(path.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
    {
        // A failed open usually still yields a handle, which holds the error text and must be
        // closed, in that order.
        error = "can not open " + path + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        return nullptr;
    }
    // Waits up to 5000 ms for a lock held by another connection instead of failing at once.
    sqlite3_busy_timeout(db, 5000);
    sqlite3_extended_result_codes(db, 1);
    return db;
}

} // namespace

// Call once, before any other operation. After a false, the destructor closes whatever was already
// opened.
bool SqliteServerStorage::Open(const std::string& path, std::string& error)
{
    const bool inMemory = path == ":memory:" || path.empty();
    if (!inMemory)
    {
        // Accounts and sessions are nobody else's business: the file (and its WAL and shared
        // memory files, which SQLite creates with the same mode) is the owner's only.
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        // The 0600 mode takes effect only when this open creates the file; an existing file keeps
        // the mode it has.
        if (fd < 0)
        {
            error = "can not open " + path + ": " + std::strerror(errno);
            return false;
        }
        ::close(fd);
    }
    _db = OpenConnection(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
    if (_db == nullptr)
        return false;
    // With synchronous=FULL a WAL commit is synced before it returns, which the promise to waiting
    // writers rests on. Foreign keys are off by default and set per connection; this is the one
    // that writes. The tables come after, and existing ones are left alone.
    if (!Execute("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;", error) ||
        !Execute(ServerStatements::Tables, error))
        return false;
    // Reads take connections of their own (WAL lets them read while a commit is under way); an
    // in-memory database is private to its connection, so there reads queue with the writes.
    for (size_t i = 0; !inMemory && i < ReaderCount; ++i)
    {
        sqlite3* reader = OpenConnection(path, SQLITE_OPEN_READWRITE, error);
        if (reader == nullptr)
            return false;
        // Stored at once, so that the destructor closes it even if the next reader fails to open.
        _readers.push_back(reader);
    }
    _idleReaders = _readers;
    // Started last, so nothing else uses _db during the setup. A running thread is also how
    // RunWrite knows that the database is open.
    _committer = std::thread([this] { CommitLoop(); });
    return true;
}

// Queues the work and sleeps until its commit is settled. The queue holds pointers to this stack
// frame, which stays alive because the wait ends only at Done. Work must not call RunWrite itself:
// the committer would wait for itself forever.
bool SqliteServerStorage::RunWrite(const std::function<JobResult(sqlite3*, std::string&)>& work,
                                   std::string& error)
{
    Job job;
    job.Task = &work;
    {
        std::unique_lock lock(_queueMutex);
        // A default thread id means no committer exists; waiting for one would never end.
        if (_committer.get_id() == std::thread::id())
        {
            error = "sqlite: the database is not open";
            return false;
        }
        _queue.push_back(&job);
        _queueChanged.notify_one();
        job.Finished.wait(lock, [&job] { return job.Done; });
    }
    if (!job.Ok)
        error = job.Error;
    // A discarded job also returns true, so a refusal has to be told through the caller's own
    // result parameters.
    return job.Ok;
}

bool SqliteServerStorage::RunRead(const std::function<JobResult(sqlite3*, std::string&)>& work,
                                  std::string& error)
{
    // No readers means an in-memory database, or one that was never opened, for which RunWrite
    // gives the error.
    if (_readers.empty())
        return RunWrite(work, error);
    std::unique_lock lock(_readerMutex);
    _readerFree.wait(lock, [this] { return !_idleReaders.empty(); });
    sqlite3* reader = _idleReaders.back();
    _idleReaders.pop_back();
    // The work runs outside the lock, so up to ReaderCount reads go on at once; further callers
    // wait for a connection to come back.
    lock.unlock();
    const bool ok = work(reader, error) != JobResult::Failed;
    lock.lock();
    _idleReaders.push_back(reader);
    _readerFree.notify_one();
    return ok;
}

// Group commit: every write waiting when a commit starts goes into it, each in a savepoint of
// its own (a refused or failed write is undone alone). Writers hear back only once the commit
// is on the disk, so each fsync carries as many writes as arrived during the last one.
void SqliteServerStorage::CommitLoop()
{
    std::unique_lock lock(_queueMutex);
    for (;;)
    {
        // Stopping alone does not end the loop: it returns only when the queue is empty too, so
        // writes already queued are still committed and answered.
        _queueChanged.wait(lock, [this] { return _stopping || !_queue.empty(); });
        if (_queue.empty())
            return;
        std::vector<Job*> batch;
        // Takes the whole queue and lets go of the lock, so new writers can line up during the
        // commit. If B, C and D arrive while A is being committed, the next round commits all
        // three with one sync.
        batch.swap(_queue);
        lock.unlock();
        std::string error;
        // IMMEDIATE takes the write lock now, so no job is refused it halfway through. If it can
        // not be had, every job of the batch fails with this error.
        bool open = Execute("BEGIN IMMEDIATE", error);
        for (Job* job : batch)
        {
            if (!open)
            {
                job->Error = error;
                continue;
            }
            std::string jobError;
            if (!Execute("SAVEPOINT job", jobError))
            {
                job->Error = jobError;
                continue;
            }
            const JobResult result = (*job->Task)(_db, jobError);
            // ROLLBACK TO undoes the changes but leaves the savepoint in place, so the RELEASE
            // below is needed either way.
            if (result != JobResult::Keep)
                Execute("ROLLBACK TO job", error);
            Execute("RELEASE job", error);
            // Only provisional until the commit: Discard counts as a success here, and a failed
            // COMMIT turns the whole batch into failures.
            job->Ok = result != JobResult::Failed;
            job->Error = jobError;
        }
        if (open && !Execute("COMMIT", error))
        {
            Execute("ROLLBACK", error);
            for (Job* job : batch)
            {
                job->Ok = false;
                job->Error = error;
            }
        }
        lock.lock();
        // Notifying under the lock matters: the job lives on the writer's stack, and the writer
        // can not wake and leave until the lock is released. The lock also makes Ok and Error
        // visible to it.
        for (Job* job : batch)
        {
            job->Done = true;
            job->Finished.notify_one();
        }
    }
}

namespace
{

using JobResult = SqliteServerStorage::JobResult;

// Call it right after the failing step, before another call on the same connection replaces the
// message.
JobResult Failed(std::string& error, sqlite3* db)
{
    error = std::string("sqlite: ") + sqlite3_errmsg(db);
    return JobResult::Failed;
}

} // namespace

// Takes the read path, so with a file database it does not wait behind a commit.
bool SqliteServerStorage::Ping(std::string& error)
{
    return RunRead(
        [](sqlite3* db, std::string& failure)
        {
            Statement select(db, ServerStatements::Ping);
            return select.Step() == SQLITE_ROW ? JobResult::Keep : Failed(failure, db);
        },
        error);
}

// Tries the insert, then looks the device up in either case, so a returning device gets its stored
// account and not the new id and name. If the new id or name belongs to another device, nothing is
// inserted and the call succeeds with found still false.
bool SqliteServerStorage::FindOrCreateDeviceAccount(const std::string& deviceHash, bool create,
                                                    const std::string& newUserId,
                                                    const std::string& newUserName, int64_t nowMs,
                                                    Account& account, bool& found, bool& created,
                                                    std::string& error)
{
    found = created = false;
    auto work = [&](sqlite3* db, std::string& failure)
    {
        if (create)
        {
            Statement insert(db, ServerStatements::InsertAccount);
            insert.Bind(newUserId).Bind(newUserName).Bind(deviceHash).Bind(nowMs);
            if (insert.Step() != SQLITE_DONE)
                return Failed(failure, db);
            // One row changed means the account is new; ON CONFLICT DO NOTHING leaves the count at
            // 0.
            created = sqlite3_changes(db) == 1;
        }
        Statement select(db, ServerStatements::FindAccount);
        select.Bind(deviceHash);
        const int step = select.Step();
        if (step == SQLITE_ROW)
        {
            found = true;
            account = ServerStatements::AccountOf(select);
        }
        else if (step != SQLITE_DONE)
            return Failed(failure, db);
        return JobResult::Keep;
    };
    // Without create nothing is changed, so the lookup need not queue with the writes.
    return create ? RunWrite(work, error) : RunRead(work, error);
}

bool SqliteServerStorage::InsertSession(const SessionRecord& session, int64_t nowMs, std::string& error)
{
    return RunWrite(
        [&](sqlite3* db, std::string& failure)
        {
            // Both statements receive the same six values and each picks the ones it names. As one
            // job they take effect together or not at all.
            for (const char* sql : {ServerStatements::PruneSessions, ServerStatements::InsertSession})
            {
                Statement statement(db, sql);
                ServerStatements::BindNewSession(statement, session, nowMs);
                if (statement.Step() != SQLITE_DONE)
                    return Failed(failure, db);
            }
            return JobResult::Keep;
        },
        error);
}

// Matches the hash only. An expired session is found as well, so the caller has to compare the
// expiry times.
bool SqliteServerStorage::FindSessionByToken(const std::string& tokenHash, SessionRecord& session,
                                             bool& found, std::string& error)
{
    found = false;
    return RunRead(
        [&](sqlite3* db, std::string& failure)
        {
            Statement select(db, ServerStatements::FindSession);
            select.Bind(tokenHash);
            const int step = select.Step();
            found = step == SQLITE_ROW;
            if (found)
                session = ServerStatements::SessionOf(select);
            else if (step != SQLITE_DONE)
                return Failed(failure, db);
            return JobResult::Keep;
        },
        error);
}

// Check and exchange are one UPDATE. The used refresh hash is overwritten, so a second call with
// it matches no row and returns true with rotated false. A refresh hash that expires exactly at
// nowMs no longer counts.
bool SqliteServerStorage::RotateSession(const std::string& refreshHash, int64_t nowMs,
                                        SessionRecord& replacement, bool& rotated, std::string& error)
{
    rotated = false;
    return RunWrite(
        [&](sqlite3* db, std::string& failure)
        {
            Statement update(db, ServerStatements::RotateSession);
            ServerStatements::BindRotateSession(update, replacement, refreshHash, nowMs);
            const int step = update.Step();
            if (step == SQLITE_ROW)
            {
                rotated = true;
                replacement.UserId = update.Text(0);
                // refresh_hash is unique, so at most one row comes back; this step runs the
                // statement to its end.
                if (update.Step() != SQLITE_DONE)
                    return Failed(failure, db);
            }
            else if (step != SQLITE_DONE)
                return Failed(failure, db);
            return JobResult::Keep;
        },
        error);
}

// Succeeds as well when no session has this hash.
bool SqliteServerStorage::DeleteSessionByToken(const std::string& tokenHash, std::string& error)
{
    return RunWrite(
        [&](sqlite3* db, std::string& failure)
        {
            Statement remove(db, ServerStatements::DeleteSession);
            remove.Bind(tokenHash);
            return remove.Step() == SQLITE_DONE ? JobResult::Keep : Failed(failure, db);
        },
        error);
}

// Keys without an object are left out, so the result can be shorter than keys and has to be
// matched by collection and key, not by position.
bool SqliteServerStorage::ReadObjects(const std::string& userId, const std::vector<ObjectKey>& keys,
                                      std::vector<StoredObject>& objects, std::string& error)
{
    objects.clear();
    return RunRead(
        [&](sqlite3* db, std::string& failure)
        {
            Statement select(db, ServerStatements::ReadObject);
            if (!select.Ok())
                return Failed(failure, db);
            for (const ObjectKey& key : keys)
            {
                select.Reset();
                select.Bind(userId).Bind(key.Collection).Bind(key.Key);
                const int step = select.Step();
                if (step == SQLITE_ROW)
                    objects.push_back(ServerStatements::ObjectOf(select, userId, key));
                else if (step != SQLITE_DONE)
                    return Failed(failure, db);
            }
            return JobResult::Keep;
        },
        error);
}

// All or nothing: one conflict discards every write of the request. The loop still goes on after a
// conflict, so the caller learns of all of them at once.
bool SqliteServerStorage::WriteObjects(const std::string& userId, const std::vector<ObjectWrite>& writes,
                                       int64_t nowMs, WriteOutcome& outcome, std::string& error)
{
    outcome = {};
    return RunWrite(
        [&](sqlite3* db, std::string& failure)
        {
            Statement select(db, ServerStatements::ReadObject);
            Statement upsert(
                db, "INSERT INTO objects (user_id, collection, object_key, value, revision, permission_read, "
                    "permission_write, updated_ms) VALUES ($1, $2, $3, $4, $5, $6, $7, $8) "
                    "ON CONFLICT (user_id, collection, object_key) DO UPDATE SET value = excluded.value, "
                    "revision = excluded.revision, permission_read = excluded.permission_read, "
                    "permission_write = excluded.permission_write, updated_ms = excluded.updated_ms");
            if (!select.Ok() || !upsert.Ok())
                return Failed(failure, db);
            for (size_t i = 0; i < writes.size(); ++i)
            {
                const ObjectWrite& write = writes[i];
                select.Reset();
                select.Bind(userId).Bind(write.Collection).Bind(write.Key);
                const int step = select.Step();
                // Stays 0 for an object that does not exist, so its first write must carry
                // revision 1.
                int64_t held = 0;
                if (step == SQLITE_ROW)
                {
                    held = select.Int(1);
                    // The same write sent again counts as done and leaves the row untouched. The
                    // value is compared as text, so the same JSON with other spacing is no repeat.
                    const bool repeat = held == write.Revision && select.Text(0) == write.Value &&
                                        select.Int(2) == write.PermissionRead &&
                                        select.Int(3) == write.PermissionWrite;
                    if (repeat)
                        continue;
                }
                else if (step != SQLITE_DONE)
                    return Failed(failure, db);
                // With revision 4 held, 5 is written, while 6, or 4 with another value, is a
                // conflict. The select sees earlier writes of this job, so one request may carry 5
                // and then 6 for the same key. The open write transaction keeps other writers out
                // between check and write.
                if (!RevisionFollows(held, write.Revision))
                {
                    outcome.Conflicts.emplace_back(i, held);
                    continue;
                }
                upsert.Reset();
                ServerStatements::BindObjectWrite(upsert, userId, write, nowMs);
                if (upsert.Step() != SQLITE_DONE)
                    return Failed(failure, db);
            }
            // Also true when every write was a repeat. A conflict makes the job Discard, for which
            // RunWrite returns true, so callers must look at Written.
            outcome.Written = outcome.Conflicts.empty();
            return outcome.Written ? JobResult::Keep : JobResult::Discard;
        },
        error);
}

bool SqliteServerStorage::StoreAnalyticsBatch(const std::string& userId, const std::string& batchId,
                                              const std::string& lines, int64_t lineCount, int64_t nowMs,
                                              bool& repeat, std::string& error)
{
    repeat = false;
    return RunWrite(
        [&](sqlite3* db, std::string& failure)
        {
            Statement insert(db, ServerStatements::StoreAnalyticsBatch);
            insert.Bind(userId).Bind(batchId).Bind(lines).Bind(lineCount).Bind(nowMs);
            if (insert.Step() != SQLITE_DONE)
                return Failed(failure, db);
            // No row changed means this user already stored a batch with this id; the first copy
            // stays.
            repeat = sqlite3_changes(db) == 0;
            return JobResult::Keep;
        },
        error);
}

// Writes one line per row and a closing -- line per table, so an empty table still shows. The
// fixed row order makes equal contents give equal text.
bool SqliteServerStorage::DumpAll(std::string& text, std::string& error)
{
    text.clear();
    return RunRead(
        [&text](sqlite3* db, std::string& failure)
        {
            for (const char* sql : ServerStatements::DumpQueries)
            {
                Statement select(db, sql);
                int step;
                while ((step = select.Step()) == SQLITE_ROW)
                    text += select.Text(0) + "\n";
                if (step != SQLITE_DONE)
                    return Failed(failure, db);
                text += "--\n";
            }
            return JobResult::Keep;
        },
        error);
}

} // namespace Hearthly::Server
