#pragma once

#include "IServerStorage.h"

#include <cstdint>
#include <string>

namespace Hearthly::Server
{

// The statements both storages run, and how their rows read. Parameters are written `$N`, which
// PostgreSQL numbers and SQLite takes as names (its storage binds each value to `$N` by name, so
// a statement may use only some of them, in any order). Column types are PostgreSQL's; SQLite
// reads BIGINT as an integer too.
struct ServerStatements
{
    static constexpr const char* Tables = R"SQL(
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
)SQL";

    // $1 user id, $2 name, $3 device hash, $4 now. Of two first logins at once, one inserts and
    // the other finds its row.
    static constexpr const char* InsertAccount =
        "INSERT INTO accounts (user_id, user_name, device_hash, created_ms) "
        "VALUES ($1, $2, $3, $4) ON CONFLICT DO NOTHING";
    static constexpr const char* FindAccount =
        "SELECT user_id, user_name FROM accounts WHERE device_hash = $1";

    // A new session takes $1 token hash, $2 refresh hash, $3 user, $4 and $5 their expiries, $6 now:
    // the user's sessions whose refresh has expired go first.
    static constexpr const char* PruneSessions =
        "DELETE FROM sessions WHERE user_id = $3 AND refresh_expires_ms <= $6";
    static constexpr const char* InsertSession =
        "INSERT INTO sessions (token_hash, refresh_hash, user_id, token_expires_ms, refresh_expires_ms) "
        "VALUES ($1, $2, $3, $4, $5)";
    static constexpr const char* FindSession =
        "SELECT token_hash, refresh_hash, user_id, token_expires_ms, refresh_expires_ms FROM sessions "
        "WHERE token_hash = $1";
    // $1..$4 the new tokens and expiries, $5 the refresh hash used, $6 now.
    static constexpr const char* RotateSession =
        "UPDATE sessions SET token_hash = $1, refresh_hash = $2, token_expires_ms = $3, refresh_expires_ms = "
        "$4 "
        "WHERE refresh_hash = $5 AND refresh_expires_ms > $6 RETURNING user_id";
    static constexpr const char* DeleteSession = "DELETE FROM sessions WHERE token_hash = $1";

    // $1 user, $2 collection, $3 key.
    static constexpr const char* ReadObject =
        "SELECT value, revision, permission_read, permission_write FROM objects "
        "WHERE user_id = $1 AND collection = $2 AND object_key = $3";

    // $1 user, $2 batch id, $3 lines, $4 their count, $5 now; nothing changes for a repeat.
    static constexpr const char* StoreAnalyticsBatch =
        "INSERT INTO analytics_batches (user_id, batch_id, lines, line_count, received_ms) "
        "VALUES ($1, $2, $3, $4, $5) ON CONFLICT (user_id, batch_id) DO NOTHING";

    static constexpr const char* Ping = "SELECT 1";

    // Every row as one text column, table by table in a fixed order.
    static constexpr const char* DumpQueries[] = {
        "SELECT user_id || '|' || user_name || '|' || device_hash FROM accounts ORDER BY user_id",
        "SELECT token_hash || '|' || refresh_hash || '|' || user_id || '|' || token_expires_ms || '|' || "
        "refresh_expires_ms FROM sessions ORDER BY token_hash",
        "SELECT user_id || '|' || collection || '|' || object_key || '|' || revision || '|' || "
        "permission_read || '|' || permission_write || '|' || value FROM objects "
        "ORDER BY user_id, collection, object_key",
        "SELECT user_id || '|' || batch_id || '|' || line_count || '|' || lines FROM analytics_batches "
        "ORDER BY user_id, batch_id"};

    // The rows, read through either database's row: ROW has Text(column) and Int(column).
    template <class Row> static Account AccountOf(const Row& row) { return {row.Text(0), row.Text(1)}; }

    template <class Row> static SessionRecord SessionOf(const Row& row)
    {
        return {row.Text(0), row.Text(1), row.Text(2), row.Int(3), row.Int(4)};
    }

    template <class Row>
    static StoredObject ObjectOf(const Row& row, const std::string& userId, const ObjectKey& key)
    {
        return {userId,
                key.Collection,
                key.Key,
                row.Text(0),
                row.Int(1),
                static_cast<int>(row.Int(2)),
                static_cast<int>(row.Int(3))};
    }

    // One object's write: $1 its owner (a user, or the token naming one), $2 collection, $3 key,
    // $4 value, $5 revision, $6 and $7 permissions, $8 now.
    template <class Binder>
    static void BindObjectWrite(Binder& binder, const std::string& owner, const ObjectWrite& write,
                                int64_t nowMs)
    {
        binder.Bind(owner)
            .Bind(write.Collection)
            .Bind(write.Key)
            .Bind(write.Value)
            .Bind(write.Revision)
            .Bind(static_cast<int64_t>(write.PermissionRead))
            .Bind(static_cast<int64_t>(write.PermissionWrite))
            .Bind(nowMs);
    }

    // The parameters of the session statements, in their order, to either database's binder:
    // BINDER has Bind(text) and Bind(number), each taking the next parameter.
    template <class Binder>
    static void BindNewSession(Binder& binder, const SessionRecord& session, int64_t nowMs)
    {
        binder.Bind(session.TokenHash)
            .Bind(session.RefreshHash)
            .Bind(session.UserId)
            .Bind(session.TokenExpiresMs)
            .Bind(session.RefreshExpiresMs)
            .Bind(nowMs);
    }
    template <class Binder>
    static void BindRotateSession(Binder& binder, const SessionRecord& replacement,
                                  const std::string& refreshHash, int64_t nowMs)
    {
        binder.Bind(replacement.TokenHash)
            .Bind(replacement.RefreshHash)
            .Bind(replacement.TokenExpiresMs)
            .Bind(replacement.RefreshExpiresMs)
            .Bind(refreshHash)
            .Bind(nowMs);
    }
};

} // namespace Hearthly::Server
