#include "PostgresServerStorage.h"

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

// Runs a statement with its parameters bound as text, never spliced into the statement.
Result Run(PGconn* connection, const char* sql, const std::vector<std::string>& params = {})
{
    std::vector<const char*> values;
    std::vector<int> lengths;
    for (const std::string& param : params)
    {
        values.push_back(param.c_str());
        lengths.push_back(static_cast<int>(param.size()));
    }
    return Result(PQexecParams(connection, sql, static_cast<int>(params.size()), nullptr, values.data(),
                               lengths.data(), nullptr, 0),
                  &PQclear);
}

bool Ok(const Result& result)
{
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

std::string Text(const Result& result, int row, int column)
{
    return std::string(PQgetvalue(result.get(), row, column),
                       static_cast<size_t>(PQgetlength(result.get(), row, column)));
}

int64_t Number(const Result& result, int row, int column)
{
    return std::stoll(Text(result, row, column));
}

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
    bool Begin() { return _open = Ok(Run(_connection, "BEGIN")); }
    bool Commit()
    {
        const bool ok = Ok(Run(_connection, "COMMIT"));
        _open = false;
        return ok;
    }

  private:
    PGconn* _connection;
    bool _open = false;
};

constexpr const char* Schema = R"SQL(
CREATE TABLE IF NOT EXISTS accounts (
  user_id TEXT PRIMARY KEY,
  user_name TEXT NOT NULL UNIQUE,
  device_hash TEXT NOT NULL UNIQUE,
  created_ms BIGINT NOT NULL);
CREATE TABLE IF NOT EXISTS sessions (
  token_hash TEXT PRIMARY KEY,
  refresh_hash TEXT NOT NULL UNIQUE,
  user_id TEXT NOT NULL REFERENCES accounts(user_id),
  token_expires_ms BIGINT NOT NULL,
  refresh_expires_ms BIGINT NOT NULL);
CREATE INDEX IF NOT EXISTS sessions_user ON sessions(user_id);
CREATE TABLE IF NOT EXISTS objects (
  user_id TEXT NOT NULL REFERENCES accounts(user_id),
  collection TEXT NOT NULL,
  object_key TEXT NOT NULL,
  value TEXT NOT NULL,
  revision BIGINT NOT NULL,
  permission_read INTEGER NOT NULL,
  permission_write INTEGER NOT NULL,
  updated_ms BIGINT NOT NULL,
  PRIMARY KEY (user_id, collection, object_key));
CREATE TABLE IF NOT EXISTS analytics_batches (
  user_id TEXT NOT NULL REFERENCES accounts(user_id),
  batch_id TEXT NOT NULL,
  lines TEXT NOT NULL,
  line_count BIGINT NOT NULL,
  received_ms BIGINT NOT NULL,
  PRIMARY KEY (user_id, batch_id));
-- One write request in one statement (one round trip): each object is locked and checked, and
-- only when every one is the next revision (or a repeat) are they written. Refused writes come
-- back as (index, held revision; 0 when the object does not exist) and nothing is written.
CREATE OR REPLACE FUNCTION hearthly_write_objects(p_user TEXT, p_collections TEXT[], p_keys TEXT[],
    p_values TEXT[], p_revisions BIGINT[], p_read INTEGER[], p_write INTEGER[], p_now BIGINT)
RETURNS TABLE (conflict_index INTEGER, held_revision BIGINT) LANGUAGE plpgsql AS $fn$
DECLARE
  max_revision CONSTANT BIGINT := 9007199254740991;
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
      ELSIF (o.revision >= max_revision AND p_revisions[i] = max_revision)
            OR (o.revision < max_revision AND p_revisions[i] = o.revision + 1) THEN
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

bool IsStale(PGconn* connection)
{
    pollfd poll{PQsocket(connection), POLLIN, 0};
    if (poll.fd < 0)
        return true;
    // Readable or hung up: either way nothing this process asked for.
    return ::poll(&poll, 1, 0) != 0;
}

} // namespace

// A pooled connection, given back when the lease ends.
class PostgresServerStorage::Lease
{
  public:
    Lease(PostgresServerStorage& owner, std::string& error) : _owner(owner), _connection(owner.Acquire(error))
    {
    }
    ~Lease()
    {
        if (_connection)
            _owner.Release(_connection);
    }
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

PostgresServerStorage::~PostgresServerStorage()
{
    for (PGconn* connection : _idle)
        PQfinish(connection);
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
    // An idle connection has nothing to read; if its socket is readable the server has closed it
    // (a restart) or is about to: found here, before a request is spent on it.
    if (connection != nullptr && (PQstatus(connection) != CONNECTION_OK || IsStale(connection)))
        PQreset(connection);
    if (connection == nullptr)
    {
        const char* keywords[] = {"dbname", _password.empty() ? nullptr : "password", nullptr};
        const char* values[] = {_uri.c_str(), _password.c_str(), nullptr};
        connection = PQconnectdbParams(keywords, values, 1);
    }
    if (PQstatus(connection) != CONNECTION_OK)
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
    if (!transaction.Begin() || !Ok(Run(c, "SELECT pg_advisory_xact_lock(7350001)")) ||
        !Ok(Result(PQexec(c, Schema), &PQclear)) || !transaction.Commit())
        return Fail(error, c);
    return true;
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
        // Of two first logins at once, one inserts and the other finds its row.
        Result insert = Run(c,
                            "INSERT INTO accounts (user_id, user_name, device_hash, created_ms) "
                            "VALUES ($1, $2, $3, $4) ON CONFLICT DO NOTHING",
                            {newUserId, newUserName, deviceHash, std::to_string(nowMs)});
        if (!Ok(insert))
            return Fail(error, c);
        created = std::string_view(PQcmdTuples(insert.get())) == "1";
    }
    Result select = Run(c, "SELECT user_id, user_name FROM accounts WHERE device_hash = $1", {deviceHash});
    if (!Ok(select))
        return Fail(error, c);
    if (PQntuples(select.get()) == 1)
    {
        found = true;
        account = {Text(select, 0, 0), Text(select, 0, 1)};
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
    return Ok(Run(c,
                  "WITH pruned AS (DELETE FROM sessions WHERE user_id = $3 AND refresh_expires_ms <= $6) "
                  "INSERT INTO sessions (token_hash, refresh_hash, user_id, token_expires_ms, "
                  "refresh_expires_ms) "
                  "VALUES ($1, $2, $3, $4, $5)",
                  {session.TokenHash, session.RefreshHash, session.UserId,
                   std::to_string(session.TokenExpiresMs), std::to_string(session.RefreshExpiresMs),
                   std::to_string(nowMs)})) ||
           Fail(error, c);
}

bool PostgresServerStorage::FindSessionByToken(const std::string& tokenHash, SessionRecord& session,
                                               bool& found, std::string& error)
{
    Lease lease(*this, error);
    PGconn* c = lease.Get();
    if (c == nullptr)
        return false;
    Result select = Run(c,
                        "SELECT token_hash, refresh_hash, user_id, token_expires_ms, refresh_expires_ms "
                        "FROM sessions WHERE token_hash = $1",
                        {tokenHash});
    if (!Ok(select))
        return Fail(error, c);
    found = PQntuples(select.get()) == 1;
    if (found)
        session = {Text(select, 0, 0), Text(select, 0, 1), Text(select, 0, 2), Number(select, 0, 3),
                   Number(select, 0, 4)};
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
    Result update =
        Run(c,
            "UPDATE sessions SET token_hash = $1, refresh_hash = $2, token_expires_ms = $3, "
            "refresh_expires_ms = $4 WHERE refresh_hash = $5 AND refresh_expires_ms > $6 "
            "RETURNING user_id",
            {replacement.TokenHash, replacement.RefreshHash, std::to_string(replacement.TokenExpiresMs),
             std::to_string(replacement.RefreshExpiresMs), refreshHash, std::to_string(nowMs)});
    if (!Ok(update))
        return Fail(error, c);
    if (PQntuples(update.get()) == 1)
    {
        rotated = true;
        replacement.UserId = Text(update, 0, 0);
    }
    return true;
}

bool PostgresServerStorage::DeleteSessionByToken(const std::string& tokenHash, std::string& error)
{
    Lease lease(*this, error);
    PGconn* c = lease.Get();
    if (c == nullptr)
        return false;
    return Ok(Run(c, "DELETE FROM sessions WHERE token_hash = $1", {tokenHash})) || Fail(error, c);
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
        Result select = Run(c,
                            "SELECT value, revision, permission_read, permission_write FROM objects "
                            "WHERE user_id = $1 AND collection = $2 AND object_key = $3",
                            {userId, key.Collection, key.Key});
        if (!Ok(select))
            return Fail(error, c);
        if (PQntuples(select.get()) == 1)
            objects.push_back({userId, key.Collection, key.Key, Text(select, 0, 0), Number(select, 0, 1),
                               static_cast<int>(Number(select, 0, 2)),
                               static_cast<int>(Number(select, 0, 3))});
    }
    return true;
}

namespace
{

constexpr const char* WriteSql =
    "SELECT conflict_index, held_revision FROM hearthly_write_objects($1, $2::text[], "
    "$3::text[], $4::text[], $5::bigint[], $6::integer[], $7::integer[], $8)";
// The session of a token and the write for its user in one statement: no row when the token names
// no live session, else the user with each conflict (or one row of nulls).
constexpr const char* TokenWriteSql =
    "SELECT s.user_id, w.conflict_index, w.held_revision FROM (SELECT user_id FROM sessions "
    "WHERE token_hash = $1 AND token_expires_ms > $8) AS s LEFT JOIN LATERAL "
    "hearthly_write_objects(s.user_id, "
    "$2::text[], $3::text[], $4::text[], $5::bigint[], $6::integer[], $7::integer[], $8) AS w ON true";

// A batch stays small enough that sending it never waits on answers the database could not send.
constexpr size_t MaxBatchWrites = 64;
constexpr size_t MaxBatchBytes = 1024 * 1024;

bool SendParams(PGconn* c, const char* sql, const std::vector<std::string>& params)
{
    std::vector<const char*> values;
    std::vector<int> lengths;
    for (const std::string& param : params)
    {
        values.push_back(param.c_str());
        lengths.push_back(static_cast<int>(param.size()));
    }
    return PQsendQueryParams(c, sql, static_cast<int>(params.size()), nullptr, values.data(), lengths.data(),
                             nullptr, 0) == 1;
}

} // namespace

struct PostgresServerStorage::PendingWrite
{
    std::vector<std::string> Params;
    WriteOutcome& Outcome;
    std::string& Error;
    // Set for a write by token.
    SessionRecord* Session = nullptr;
    bool* Authorized = nullptr;
    bool Ok = false;
    bool Done = false;

    const char* Sql() const { return Session ? TokenWriteSql : WriteSql; }

    void Take(const Result& result)
    {
        Outcome = {};
        const int offset = Session ? 1 : 0;
        if (Session)
        {
            *Authorized = PQntuples(result.get()) > 0;
            if (*Authorized)
                Session->UserId = Text(result, 0, 0);
        }
        for (int row = 0; row < PQntuples(result.get()); ++row)
            if (!PQgetisnull(result.get(), row, offset))
                Outcome.Conflicts.emplace_back(static_cast<size_t>(Number(result, row, offset)),
                                               Number(result, row, offset + 1));
        Outcome.Written = Outcome.Conflicts.empty();
        Ok = true;
    }

    // In a transaction of its own. A new object made by another request between the check and the
    // insert: the second try finds it and answers as for any existing object.
    void WriteAlone(PGconn* c)
    {
        for (int attempt = 0;; ++attempt)
        {
            Result result = Run(c, Sql(), Params);
            if (!Server::Ok(result))
            {
                const char* state = PQresultErrorField(result.get(), PG_DIAG_SQLSTATE);
                if (attempt == 0 && state != nullptr && std::string_view(state) == RaceState)
                    continue;
                Fail(Error, c);
                return;
            }
            return Take(result);
        }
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
        bool sent = SendParams(c, "BEGIN", {});
        for (const PendingWrite* write : batch)
            sent = sent && SendParams(c, write->Sql(), write->Params);
        sent = sent && SendParams(c, "COMMIT", {}) && PQpipelineSync(c) == 1;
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
            PQreset(c);
        }
        if (ok && results.size() == commands)
        {
            for (size_t i = 0; i < batch.size(); ++i)
                batch[i]->Take(results[i + 1]);
            return;
        }
    }
    for (PendingWrite* write : batch)
        write->WriteAlone(c);
}

bool PostgresServerStorage::QueueWrite(PendingWrite& pending)
{
    // Half the pool commits at most, so reads and logins still find connections.
    const size_t maxCommitters = std::max<size_t>(1, _poolSize / 2);
    std::unique_lock lock(_writeMutex);
    _pendingWrites.push_back(&pending);
    // Whoever finds a committer free takes every write waiting then (its own or others').
    while (!pending.Done)
    {
        if (_committers >= maxCommitters || _pendingWrites.empty())
        {
            _writesDone.wait(lock);
            continue;
        }
        ++_committers;
        std::vector<PendingWrite*> batch;
        size_t bytes = 0;
        while (!_pendingWrites.empty() && batch.size() < MaxBatchWrites && bytes < MaxBatchBytes)
        {
            bytes += _pendingWrites.front()->Params[3].size();
            batch.push_back(_pendingWrites.front());
            _pendingWrites.pop_front();
        }
        lock.unlock();
        CommitBatch(batch);
        lock.lock();
        --_committers;
        for (PendingWrite* write : batch)
            write->Done = true;
        _writesDone.notify_all();
    }
    return pending.Ok;
}

namespace
{

std::vector<std::string> WriteParams(const std::string& owner, const std::vector<ObjectWrite>& writes,
                                     int64_t nowMs)
{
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
    return {owner,
            ArrayLiteral(collections),
            ArrayLiteral(keys),
            ArrayLiteral(values),
            ArrayLiteral(revisions),
            ArrayLiteral(reads),
            ArrayLiteral(writesAllowed),
            std::to_string(nowMs)};
}

} // namespace

bool PostgresServerStorage::WriteObjects(const std::string& userId, const std::vector<ObjectWrite>& writes,
                                         int64_t nowMs, WriteOutcome& outcome, std::string& error)
{
    outcome = {};
    PendingWrite pending{WriteParams(userId, writes, nowMs), outcome, error};
    return QueueWrite(pending);
}

bool PostgresServerStorage::WriteObjectsWithToken(const std::string& tokenHash,
                                                  const std::vector<ObjectWrite>& writes, int64_t nowMs,
                                                  SessionRecord& session, bool& authorized,
                                                  WriteOutcome& outcome, std::string& error)
{
    outcome = {};
    authorized = false;
    PendingWrite pending{WriteParams(tokenHash, writes, nowMs), outcome, error, &session, &authorized};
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
    Result insert = Run(c,
                        "INSERT INTO analytics_batches (user_id, batch_id, lines, line_count, received_ms) "
                        "VALUES ($1, $2, $3, $4, $5) ON CONFLICT (user_id, batch_id) DO NOTHING",
                        {userId, batchId, lines, std::to_string(lineCount), std::to_string(nowMs)});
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
    return Ok(Run(c, "SELECT 1")) || Fail(error, c);
}

bool PostgresServerStorage::DumpAll(std::string& text, std::string& error)
{
    text.clear();
    Lease lease(*this, error);
    PGconn* c = lease.Get();
    if (c == nullptr)
        return false;
    const char* queries[] = {
        "SELECT user_id || '|' || user_name || '|' || device_hash FROM accounts ORDER BY user_id",
        "SELECT token_hash || '|' || refresh_hash || '|' || user_id || '|' || token_expires_ms || '|' || "
        "refresh_expires_ms FROM sessions ORDER BY token_hash",
        "SELECT user_id || '|' || collection || '|' || object_key || '|' || revision || '|' || "
        "permission_read || "
        "'|' || permission_write || '|' || value FROM objects ORDER BY user_id, collection, object_key",
        "SELECT user_id || '|' || batch_id || '|' || line_count || '|' || lines FROM analytics_batches "
        "ORDER BY user_id, batch_id"};
    for (const char* sql : queries)
    {
        Result rows = Run(c, sql);
        if (!Ok(rows))
            return Fail(error, c);
        for (int row = 0; row < PQntuples(rows.get()); ++row)
            text += Text(rows, row, 0) + "\n";
        text += "--\n";
    }
    return true;
}

} // namespace Hearthly::Server
