#include "PostgresServerStorage.h"

#include "RevisionRule.h"
#include "ServerStatements.h"

#include <libpq-fe.h>

#include <algorithm>
#include <memory>
#include <string_view>
#include <thread>

#include <poll.h>

namespace Hearthly::Server
{

namespace
{

using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

// Parameters as texts, bound apart from the statement, never spliced into it.
class Params
{
  public:
    Params& Bind(const std::string& text)
    {
        _texts.push_back(text);
        return *this;
    }
    Params& Bind(int64_t number) { return Bind(std::to_string(number)); }
    const std::vector<std::string>& Texts() const { return _texts; }
    int Count() const { return static_cast<int>(_texts.size()); }
    const char* const* Values()
    {
        _values.clear();
        _lengths.clear();
        for (const std::string& text : _texts)
        {
            _values.push_back(text.c_str());
            _lengths.push_back(static_cast<int>(text.size()));
        }
        return _values.data();
    }
    const int* Lengths() const { return _lengths.data(); }

  private:
    std::vector<std::string> _texts;
    std::vector<const char*> _values;
    std::vector<int> _lengths;
};

Result Run(PGconn* connection, const char* sql, Params params = {})
{
    const char* const* values = params.Values();
    return Result(
        PQexecParams(connection, sql, params.Count(), nullptr, values, params.Lengths(), nullptr, 0),
        &PQclear);
}

Result RunPrepared(PGconn* connection, const char* name, Params& params)
{
    const char* const* values = params.Values();
    return Result(PQexecPrepared(connection, name, params.Count(), values, params.Lengths(), nullptr, 0),
                  &PQclear);
}

bool Ok(const Result& result)
{
    // libpq reports a null result as a fatal error, so a statement that could not even be sent
    // counts as failed too.
    const ExecStatusType status = PQresultStatus(result.get());
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

bool Fail(std::string& error, PGconn* connection)
{
    // libpq's messages run over several lines; a log entry is one.
    error = std::string("postgresql: ") + PQerrorMessage(connection);
    for (char& c : error)
        if (c == '\n' || c == '\r' || c == '\t')
            c = ' ';
    while (!error.empty() && error.back() == ' ')
        error.pop_back();
    return false;
}

// A text[] literal: every element quoted, so any text goes through as it is.
std::string ArrayLiteral(const std::vector<std::string>& items)
{
    std::string text = "{";
    for (size_t i = 0; i < items.size(); ++i)
    {
        if (i > 0)
            text += ',';
        text += '"';
        for (char c : items[i])
        {
            if (c == '"' || c == '\\')
                text += '\\';
            text += c;
        }
        text += '"';
    }
    return text + "}";
}

// Raised by the write function when a new object appeared between its check and its insert.
constexpr const char* RaceState = "HL001";

// One row of a result, read as the shared statements' rows are.
class Row
{
  public:
    Row(const Result& result, int row) : _result(result.get()), _row(row) {}
    std::string Text(int column) const
    {
        return std::string(PQgetvalue(_result, _row, column),
                           static_cast<size_t>(PQgetlength(_result, _row, column)));
    }
    int64_t Int(int column) const { return std::stoll(Text(column)); }
    bool IsNull(int column) const { return PQgetisnull(_result, _row, column) == 1; }

  private:
    const PGresult* _result;
    int _row;
};

// Rolls back unless committed.
class Transaction
{
  public:
    explicit Transaction(PGconn* connection) : _connection(connection) {}
    ~Transaction()
    {
        if (_open)
            Run(_connection, "ROLLBACK");
    }
    // After a failed BEGIN the flag stays false, so the destructor sends no ROLLBACK.
    bool Begin() { return _open = Ok(Run(_connection, "BEGIN")); }
    bool Commit()
    {
        const bool ok = Ok(Run(_connection, "COMMIT"));
        // Cleared even when COMMIT failed, because the transaction is over either way and there is
        // nothing left to roll back.
        _open = false;
        return ok;
    }

  private:
    PGconn* _connection;
    bool _open = false;
};

// One write request in one statement (one round trip): each object is locked and checked, and
// only when every one is the next revision (or a repeat) are they written. Refused writes come
// back as (index, held revision; 0 when the object does not exist) and nothing is written.
std::string WriteFunction()
{
    return R"SQL(
CREATE OR REPLACE FUNCTION hearthly_write_objects(p_user TEXT, p_collections TEXT[], p_keys TEXT[],
    p_values TEXT[], p_revisions BIGINT[], p_read INTEGER[], p_write INTEGER[], p_now BIGINT)
RETURNS TABLE (conflict_index INTEGER, held_revision BIGINT) LANGUAGE plpgsql AS $fn$
DECLARE
  n INTEGER := coalesce(array_length(p_keys, 1), 0);
  held BIGINT[] := array_fill(NULL::BIGINT, ARRAY[greatest(n, 1)]);
  todo TEXT[] := array_fill('skip'::TEXT, ARRAY[greatest(n, 1)]);
  o RECORD;
  i INTEGER;
  refused BOOLEAN := false;
BEGIN
  FOR i IN 1 .. n LOOP
    SELECT revision, value, permission_read, permission_write INTO o FROM objects
      WHERE user_id = p_user AND collection = p_collections[i] AND object_key = p_keys[i] FOR UPDATE;
    IF NOT FOUND THEN
      held[i] := 0;
      IF p_revisions[i] = 1 THEN todo[i] := 'insert'; ELSE refused := true; todo[i] := 'refuse'; END IF;
    ELSE
      held[i] := o.revision;
      IF o.revision = p_revisions[i] AND o.value = p_values[i] AND o.permission_read = p_read[i]
         AND o.permission_write = p_write[i] THEN
        todo[i] := 'skip';
      ELSIF )SQL" +
           RevisionFollowsSql("o.revision", "p_revisions[i]") + R"SQL( THEN
        todo[i] := 'update';
      ELSE
        refused := true; todo[i] := 'refuse';
      END IF;
    END IF;
  END LOOP;
  IF refused THEN
    RETURN QUERY SELECT k - 1, held[k] FROM generate_series(1, n) AS k WHERE todo[k] = 'refuse';
    RETURN;
  END IF;
  FOR i IN 1 .. n LOOP
    IF todo[i] = 'insert' THEN
      INSERT INTO objects (user_id, collection, object_key, value, revision, permission_read,
                           permission_write, updated_ms)
        VALUES (p_user, p_collections[i], p_keys[i], p_values[i], p_revisions[i], p_read[i], p_write[i], p_now)
        ON CONFLICT DO NOTHING;
      IF NOT FOUND THEN
        RAISE EXCEPTION 'object created meanwhile' USING ERRCODE = 'HL001';
      END IF;
    ELSIF todo[i] = 'update' THEN
      UPDATE objects SET value = p_values[i], revision = p_revisions[i], permission_read = p_read[i],
                         permission_write = p_write[i], updated_ms = p_now
        WHERE user_id = p_user AND collection = p_collections[i] AND object_key = p_keys[i];
    END IF;
  END LOOP;
END
$fn$;
)SQL";
}

// The owner of a write: the user named, or the user of a live session token.
std::string WriteOwner(bool byToken)
{
    return byToken ? "SELECT user_id FROM sessions WHERE token_hash = $1 AND token_expires_ms > $8::bigint"
                   : "SELECT $1::text AS user_id";
}

// The common write, one object, as one plain statement: no function call. $2 collection, $3 key,
// $4 value, $5 revision, $6 and $7 permissions, $8 now. The row is locked and checked, then
// updated or inserted; the answer has the same columns as the function's, plus a conflict index
// of -1 when a new object appeared between the check and the insert (nothing was written).
std::string WriteOneSql(bool byToken)
{
    return "WITH s AS (" + WriteOwner(byToken) +
           "), cur AS MATERIALIZED (SELECT o.revision, o.value = $4 AND o.permission_read = $6::integer AND "
           "o.permission_write = $7::integer AS same FROM objects o JOIN s ON o.user_id = s.user_id "
           "WHERE o.collection = $2 AND o.object_key = $3 FOR UPDATE OF o), "
           "changed AS (UPDATE objects o SET value = $4, revision = $5::bigint, permission_read = "
           "$6::integer, "
           "permission_write = $7::integer, updated_ms = $8::bigint FROM s, cur WHERE o.user_id = s.user_id "
           "AND o.collection = $2 AND o.object_key = $3 AND NOT (cur.revision = $5::bigint AND cur.same) "
           "AND " +
           RevisionFollowsSql("cur.revision", "$5::bigint") +
           " RETURNING 1), "
           "created AS (INSERT INTO objects (user_id, collection, object_key, value, revision, "
           "permission_read, "
           "permission_write, updated_ms) SELECT s.user_id, $2, $3, $4, $5::bigint, $6::integer, "
           "$7::integer, "
           "$8::bigint FROM s WHERE $5::bigint = 1 AND NOT EXISTS (SELECT 1 FROM cur) "
           "ON CONFLICT DO NOTHING RETURNING 1) "
           "SELECT " +
           std::string(byToken ? "s.user_id, " : "") +
           "CASE WHEN EXISTS (SELECT 1 FROM changed) OR EXISTS (SELECT 1 FROM created) OR EXISTS "
           "(SELECT 1 FROM cur WHERE cur.revision = $5::bigint AND cur.same) THEN NULL "
           "WHEN $5::bigint = 1 AND NOT EXISTS (SELECT 1 FROM cur) THEN -1 ELSE 0 END AS conflict_index, "
           "coalesce((SELECT revision FROM cur), 0) AS held_revision FROM s";
}

// Several objects: the function. The same parameters, as arrays.
std::string WriteManySql(bool byToken)
{
    return "SELECT " + std::string(byToken ? "s.user_id, " : "") +
           "w.conflict_index, w.held_revision FROM (" + WriteOwner(byToken) +
           ") AS s LEFT JOIN LATERAL hearthly_write_objects(s.user_id, $2::text[], $3::text[], $4::text[], "
           "$5::bigint[], $6::integer[], $7::integer[], $8::bigint) AS w ON true";
}

bool IsStale(PGconn* connection)
{
    pollfd poll{PQsocket(connection), POLLIN, 0};
    if (poll.fd < 0)
        return true;
    // Readable or hung up: either way nothing this process asked for.
    return ::poll(&poll, 1, 0) != 0;
}

// The writes, prepared once on every connection (parsed and planned once, not per request).
struct PreparedWrite
{
    const char* Name;
    std::string Sql;
};

const std::vector<PreparedWrite>& PreparedWrites()
{
    static const std::vector<PreparedWrite> writes = {
        {"hearthly_write_one", WriteOneSql(false)},
        {"hearthly_write_one_token", WriteOneSql(true)},
        {"hearthly_write_many", WriteManySql(false)},
        {"hearthly_write_many_token", WriteManySql(true)},
    };
    return writes;
}

const char* WriteStatement(bool one, bool byToken)
{
    return PreparedWrites()[(one ? 0 : 2) + (byToken ? 1 : 0)].Name;
}

} // namespace

// A pooled connection, given back when the lease ends.
class PostgresServerStorage::Lease
{
  public:
    // When Acquire fails, Get() is null and error holds the reason; the destructor then gives
    // nothing back.
    Lease(PostgresServerStorage& owner, std::string& error) : _owner(owner), _connection(owner.Acquire(error))
    {
    }
    ~Lease()
    {
        if (_connection)
            _owner.Release(_connection);
    }
    // A copy would put the same connection into the pool twice, and two threads could then use it
    // at once.
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    PGconn* Get() const { return _connection; }

  private:
    PostgresServerStorage& _owner;
    PGconn* _connection;
};

PostgresServerStorage::PostgresServerStorage(size_t poolSize)
    : _poolSize(poolSize != 0 ? poolSize : std::max<size_t>(1, std::thread::hardware_concurrency()))
{
}

// Leases must have ended by now: a connection on loan is not in the idle list and would not be
// closed here.
PostgresServerStorage::~PostgresServerStorage()
{
    for (PGconn* connection : _idle)
        PQfinish(connection);
}

bool PostgresServerStorage::Prepare(PGconn* connection)
{
    if (!_tablesReady)
        return true; // the first connection makes the tables, then prepares
    for (const PreparedWrite& write : PreparedWrites())
        if (!Ok(Result(PQprepare(connection, write.Name, write.Sql.c_str(), 0, nullptr), &PQclear)))
            return false;
    return true;
}

bool PostgresServerStorage::Reconnect(PGconn* connection)
{
    PQreset(connection);
    return PQstatus(connection) == CONNECTION_OK && Prepare(connection);
}

PGconn* PostgresServerStorage::Acquire(std::string& error)
{
    std::unique_lock lock(_mutex);
    _returned.wait(lock, [this] { return !_idle.empty() || _open < _poolSize; });
    PGconn* connection = nullptr;
    if (!_idle.empty())
    {
        connection = _idle.back();
        _idle.pop_back();
    }
    else
        ++_open;
    lock.unlock();
    bool ready = true;
    // An idle connection has nothing to read; if its socket is readable the server has closed it
    // (a restart) or is about to: found here, before a request is spent on it.
    if (connection != nullptr && (PQstatus(connection) != CONNECTION_OK || IsStale(connection)))
        ready = Reconnect(connection);
    if (connection == nullptr)
    {
        const char* keywords[] = {"dbname", _password.empty() ? nullptr : "password", nullptr};
        const char* values[] = {_uri.c_str(), _password.c_str(), nullptr};
        connection = PQconnectdbParams(keywords, values, 1);
        ready = PQstatus(connection) == CONNECTION_OK && Prepare(connection);
    }
    if (!ready)
    {
        Fail(error, connection);
        PQfinish(connection);
        std::lock_guard relock(_mutex);
        --_open;
        _returned.notify_one();
        return nullptr;
    }
    return connection;
}

void PostgresServerStorage::Release(PGconn* connection)
{
    // The connection goes back whatever its state; Acquire checks it when it is next taken. One
    // connection can serve one waiter, so waking one is enough.
    std::lock_guard lock(_mutex);
    _idle.push_back(connection);
    _returned.notify_one();
}

bool PostgresServerStorage::Open(const std::string& connectionUri, std::string& error,
                                 const std::string& password)
{
    _uri = connectionUri;
    _password = password;
    Lease lease(*this, error);
    PGconn* c = lease.Get();
    if (c == nullptr)
        return false;
    Run(c, "SET client_min_messages = warning");
    Transaction transaction(c);
    const std::string schema = std::string(ServerStatements::Tables) + WriteFunction();
    if (!transaction.Begin() || !Ok(Run(c, "SELECT pg_advisory_xact_lock(7350001)")) ||
        !Ok(Result(PQexec(c, schema.c_str()), &PQclear)) || !transaction.Commit())
        return Fail(error, c);
    _tablesReady = true;
    return Prepare(c) || Fail(error, c);
}

bool PostgresServerStorage::FindOrCreateDeviceAccount(const std::string& deviceHash, bool create,
                                                      const std::string& newUserId,
                                                      const std::string& newUserName, int64_t nowMs,
                                                      Account& account, bool& found, bool& created,
                                                      std::string& error)
{
    found = created = false;
    Lease lease(*this, error);
    PGconn* c = lease.Get();
    if (c == nullptr)
        return false;
    if (create)
    {
        Result insert = Run(c, ServerStatements::InsertAccount,
                            Params().Bind(newUserId).Bind(newUserName).Bind(deviceHash).Bind(nowMs));
        if (!Ok(insert))
            return Fail(error, c);
        created = std::string_view(PQcmdTuples(insert.get())) == "1";
    }
    Result select = Run(c, ServerStatements::FindAccount, Params().Bind(deviceHash));
    if (!Ok(select))
        return Fail(error, c);
    if (PQntuples(select.get()) == 1)
    {
        found = true;
        account = ServerStatements::AccountOf(Row(select, 0));
    }
    return true;
}

bool PostgresServerStorage::InsertSession(const SessionRecord& session, int64_t nowMs, std::string& error)
{
    Lease lease(*this, error);
    PGconn* c = lease.Get();
    if (c == nullptr)
        return false;
    // One statement, so one round trip and one transaction.
    static const std::string sql = std::string("WITH pruned AS (") + ServerStatements::PruneSessions + ") " +
                                   ServerStatements::InsertSession;
    Params params;
    ServerStatements::BindNewSession(params, session, nowMs);
    return Ok(Run(c, sql.c_str(), std::move(params))) || Fail(error, c);
}

bool PostgresServerStorage::FindSessionByToken(const std::string& tokenHash, SessionRecord& session,
                                               bool& found, std::string& error)
{
    Lease lease(*this, error);
    PGconn* c = lease.Get();
    if (c == nullptr)
        return false;
    Result select = Run(c, ServerStatements::FindSession, Params().Bind(tokenHash));
    if (!Ok(select))
        return Fail(error, c);
    found = PQntuples(select.get()) == 1;
    if (found)
        session = ServerStatements::SessionOf(Row(select, 0));
    return true;
}

bool PostgresServerStorage::RotateSession(const std::string& refreshHash, int64_t nowMs,
                                          SessionRecord& replacement, bool& rotated, std::string& error)
{
    rotated = false;
    Lease lease(*this, error);
    PGconn* c = lease.Get();
    if (c == nullptr)
        return false;
    Params params;
    ServerStatements::BindRotateSession(params, replacement, refreshHash, nowMs);
    Result update = Run(c, ServerStatements::RotateSession, std::move(params));
    if (!Ok(update))
        return Fail(error, c);
    if (PQntuples(update.get()) == 1)
    {
        rotated = true;
        replacement.UserId = Row(update, 0).Text(0);
    }
    return true;
}

bool PostgresServerStorage::DeleteSessionByToken(const std::string& tokenHash, std::string& error)
{
    Lease lease(*this, error);
    PGconn* c = lease.Get();
    if (c == nullptr)
        return false;
    return Ok(Run(c, ServerStatements::DeleteSession, Params().Bind(tokenHash))) || Fail(error, c);
}

bool PostgresServerStorage::ReadObjects(const std::string& userId, const std::vector<ObjectKey>& keys,
                                        std::vector<StoredObject>& objects, std::string& error)
{
    objects.clear();
    Lease lease(*this, error);
    PGconn* c = lease.Get();
    if (c == nullptr)
        return false;
    for (const ObjectKey& key : keys)
    {
        Result select =
            Run(c, ServerStatements::ReadObject, Params().Bind(userId).Bind(key.Collection).Bind(key.Key));
        if (!Ok(select))
            return Fail(error, c);
        if (PQntuples(select.get()) == 1)
            objects.push_back(ServerStatements::ObjectOf(Row(select, 0), userId, key));
    }
    return true;
}

namespace
{

// A batch stays small enough that sending it never waits on answers the database could not send.
constexpr size_t MaxBatchWrites = 64;
constexpr size_t MaxBatchBytes = 1024 * 1024;

bool SendPrepared(PGconn* c, const char* name, Params& params)
{
    const char* const* values = params.Values();
    return PQsendQueryPrepared(c, name, params.Count(), values, params.Lengths(), nullptr, 0) == 1;
}

bool SendPlain(PGconn* c, const char* sql)
{
    return PQsendQueryParams(c, sql, 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
}

} // namespace

struct PostgresServerStorage::PendingWrite
{
    PendingWrite(const char* statement, Params parameters, size_t bytes, WriteOutcome& outcome,
                 std::string& error, SessionRecord* session = nullptr, bool* authorized = nullptr)
        : Statement(statement), Parameters(std::move(parameters)), Bytes(bytes), Outcome(outcome),
          Error(error), Session(session), Authorized(authorized)
    {
    }

    const char* Statement;
    Params Parameters;
    size_t Bytes;
    WriteOutcome& Outcome;
    std::string& Error;
    // Set for a write by token.
    SessionRecord* Session = nullptr;
    bool* Authorized = nullptr;
    bool Ok = false;
    // A new object appeared between the check and the insert; nothing was written.
    bool Raced = false;
    bool Done = false;
    // Woken when done, or when it may commit the writes waiting.
    std::condition_variable Wake;

    void Take(const Result& result)
    {
        Outcome = {};
        Raced = false;
        const int offset = Session ? 1 : 0;
        if (Session)
        {
            *Authorized = PQntuples(result.get()) > 0;
            if (*Authorized)
                Session->UserId = Row(result, 0).Text(0);
        }
        for (int index = 0; index < PQntuples(result.get()); ++index)
        {
            const Row row(result, index);
            if (row.IsNull(offset))
                continue;
            if (row.Int(offset) < 0)
            {
                Raced = true;
                return;
            }
            Outcome.Conflicts.emplace_back(static_cast<size_t>(row.Int(offset)), row.Int(offset + 1));
        }
        Outcome.Written = Outcome.Conflicts.empty();
        Ok = true;
    }

    // In a transaction of its own. A new object made by another request between the check and the
    // insert: the second try finds it and answers as for any existing object.
    void WriteAlone(PGconn* c)
    {
        for (int attempt = 0; attempt < 2; ++attempt)
        {
            Result result = RunPrepared(c, Statement, Parameters);
            if (!Server::Ok(result))
            {
                const char* state = PQresultErrorField(result.get(), PG_DIAG_SQLSTATE);
                if (attempt == 0 && state != nullptr && std::string_view(state) == RaceState)
                    continue;
                Fail(Error, c);
                return;
            }
            Take(result);
            if (!Raced)
                return;
        }
        Error = "postgresql: an object was created twice at once";
    }
};

void PostgresServerStorage::CommitBatch(const std::vector<PendingWrite*>& batch)
{
    std::string error;
    Lease lease(*this, error);
    PGconn* c = lease.Get();
    if (c == nullptr)
    {
        for (PendingWrite* write : batch)
            write->Error = error;
        return;
    }
    // BEGIN, every request's write, COMMIT: sent at once, answered at once (one round trip). Any
    // fault (a race, a deadlock, a broken connection) rolls it all back and the writes go one by one.
    if (batch.size() > 1 && PQenterPipelineMode(c) == 1)
    {
        const size_t commands = batch.size() + 2;
        bool sent = SendPlain(c, "BEGIN");
        for (PendingWrite* write : batch)
            sent = sent && SendPrepared(c, write->Statement, write->Parameters);
        sent = sent && SendPlain(c, "COMMIT") && PQpipelineSync(c) == 1;
        bool ok = sent;
        bool synced = false;
        std::vector<Result> results;
        // Each command's result is followed by a null; the sync's result ends the batch.
        for (size_t step = 0; sent && step < 2 * commands + 4 && PQstatus(c) == CONNECTION_OK; ++step)
        {
            Result result(PQgetResult(c), &PQclear);
            if (!result)
                continue;
            const ExecStatusType status = PQresultStatus(result.get());
            if (status == PGRES_PIPELINE_SYNC)
            {
                synced = true;
                break;
            }
            if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
                ok = false;
            results.push_back(std::move(result));
        }
        if (!synced || PQexitPipelineMode(c) != 1)
        {
            // Out of step with the database: the connection starts afresh.
            ok = false;
            Reconnect(c);
        }
        if (ok && results.size() == commands)
        {
            // A write that raced a new object wrote nothing; it goes again, after the others' commit.
            for (size_t i = 0; i < batch.size(); ++i)
            {
                batch[i]->Take(results[i + 1]);
                if (batch[i]->Raced)
                    batch[i]->WriteAlone(c);
            }
            return;
        }
    }
    for (PendingWrite* write : batch)
        write->WriteAlone(c);
}

void PostgresServerStorage::WakeNextCommitter(size_t maxCommitters)
{
    // The first write still waiting commits next, taking the others along.
    if (!_pendingWrites.empty() && _committers < maxCommitters)
        _pendingWrites.front()->Wake.notify_one();
}

bool PostgresServerStorage::QueueWrite(PendingWrite& pending)
{
    // Three quarters of the pool commit at most, so reads and logins still find connections. The
    // database commits its transactions in parallel, so more committers are more throughput.
    const size_t maxCommitters = std::max<size_t>(1, _poolSize - _poolSize / 4);
    std::unique_lock lock(_writeMutex);
    _pendingWrites.push_back(&pending);
    // Whoever finds a committer free takes every write waiting then (its own or others').
    while (!pending.Done)
    {
        if (_committers >= maxCommitters || _pendingWrites.empty())
        {
            pending.Wake.wait(lock);
            continue;
        }
        ++_committers;
        std::vector<PendingWrite*> batch;
        size_t bytes = 0;
        while (!_pendingWrites.empty() && batch.size() < MaxBatchWrites && bytes < MaxBatchBytes)
        {
            bytes += _pendingWrites.front()->Bytes;
            batch.push_back(_pendingWrites.front());
            _pendingWrites.pop_front();
        }
        WakeNextCommitter(maxCommitters);
        lock.unlock();
        CommitBatch(batch);
        lock.lock();
        --_committers;
        // Only the writers of this batch hear of it (a loaded machine pays for every thread woken).
        for (PendingWrite* write : batch)
        {
            write->Done = true;
            write->Wake.notify_one();
        }
        WakeNextCommitter(maxCommitters);
    }
    return pending.Ok;
}

namespace
{

// $1 the owner (a user or a token hash), then one object's fields, or for several their arrays;
// $8 now.
Params WriteParams(const std::string& owner, const std::vector<ObjectWrite>& writes, int64_t nowMs)
{
    Params params;
    if (writes.size() == 1)
    {
        ServerStatements::BindObjectWrite(params, owner, writes.front(), nowMs);
        return params;
    }
    std::vector<std::string> collections, keys, values, revisions, reads, writesAllowed;
    for (const ObjectWrite& write : writes)
    {
        collections.push_back(write.Collection);
        keys.push_back(write.Key);
        values.push_back(write.Value);
        revisions.push_back(std::to_string(write.Revision));
        reads.push_back(std::to_string(write.PermissionRead));
        writesAllowed.push_back(std::to_string(write.PermissionWrite));
    }
    return params.Bind(owner)
        .Bind(ArrayLiteral(collections))
        .Bind(ArrayLiteral(keys))
        .Bind(ArrayLiteral(values))
        .Bind(ArrayLiteral(revisions))
        .Bind(ArrayLiteral(reads))
        .Bind(ArrayLiteral(writesAllowed))
        .Bind(nowMs);
}

size_t ValueBytes(const std::vector<ObjectWrite>& writes)
{
    size_t bytes = 0;
    for (const ObjectWrite& write : writes)
        bytes += write.Value.size();
    return bytes;
}

} // namespace

bool PostgresServerStorage::WriteObjects(const std::string& userId, const std::vector<ObjectWrite>& writes,
                                         int64_t nowMs, WriteOutcome& outcome, std::string& error)
{
    outcome = {};
    PendingWrite pending(WriteStatement(writes.size() == 1, false), WriteParams(userId, writes, nowMs),
                         ValueBytes(writes), outcome, error);
    return QueueWrite(pending);
}

bool PostgresServerStorage::WriteObjectsWithToken(const std::string& tokenHash,
                                                  const std::vector<ObjectWrite>& writes, int64_t nowMs,
                                                  SessionRecord& session, bool& authorized,
                                                  WriteOutcome& outcome, std::string& error)
{
    outcome = {};
    authorized = false;
    PendingWrite pending(WriteStatement(writes.size() == 1, true), WriteParams(tokenHash, writes, nowMs),
                         ValueBytes(writes), outcome, error, &session, &authorized);
    return QueueWrite(pending);
}

bool PostgresServerStorage::StoreAnalyticsBatch(const std::string& userId, const std::string& batchId,
                                                const std::string& lines, int64_t lineCount, int64_t nowMs,
                                                bool& repeat, std::string& error)
{
    repeat = false;
    Lease lease(*this, error);
    PGconn* c = lease.Get();
    if (c == nullptr)
        return false;
    Result insert = Run(c, ServerStatements::StoreAnalyticsBatch,
                        Params().Bind(userId).Bind(batchId).Bind(lines).Bind(lineCount).Bind(nowMs));
    if (!Ok(insert))
        return Fail(error, c);
    repeat = std::string_view(PQcmdTuples(insert.get())) == "0";
    return true;
}

bool PostgresServerStorage::Ping(std::string& error)
{
    Lease lease(*this, error);
    PGconn* c = lease.Get();
    if (c == nullptr)
        return false;
    return Ok(Run(c, ServerStatements::Ping)) || Fail(error, c);
}

bool PostgresServerStorage::DumpAll(std::string& text, std::string& error)
{
    text.clear();
    Lease lease(*this, error);
    PGconn* c = lease.Get();
    if (c == nullptr)
        return false;
    for (const char* sql : ServerStatements::DumpQueries)
    {
        Result rows = Run(c, sql);
        if (!Ok(rows))
            return Fail(error, c);
        for (int row = 0; row < PQntuples(rows.get()); ++row)
            text += Row(rows, row).Text(0) + "\n";
        text += "--\n";
    }
    return true;
}

} // namespace Hearthly::Server
