/*
 * Keeps string and integer values in memory and mirrors them to a table in an SQLite file.
 * Construction checks the file, moves it aside when it proves not to be a store, then opens it and
 * loads its rows into _values. Reads are answered from _values alone, while a write changes
 * _values and records the same change in _pending. Flush sends _pending to the file in one
 * transaction and empties it after the commit. A null _database means memory-only operation: reads
 * and writes go on as usual and Flush returns false.
 */
#include "Platform/SqliteKeyValueStore.h"

#include "Platform/Files.h"
#include "Platform/Format.h"
#include "Platform/ILog.h"
#include "Platform/LocalDateTime.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <limits>

namespace Hearthly::Platform
{

namespace fs = std::filesystem;

namespace
{

// These numbers are stored in the kind column, so changing them would make existing files read
// wrongly.
constexpr int KindString = 0;
constexpr int KindInt = 1;

// Fixed statements only: keys and values always travel as bound parameters.
constexpr const char* CreateTable = "CREATE TABLE IF NOT EXISTS entries ("
                                    "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID";
// LoadValues reads the columns by position, so their order matters. Open also prepares this
// statement to test that the table has these columns.
constexpr const char* SelectAll = "SELECT key, kind, value FROM entries";
constexpr const char* Upsert = "INSERT INTO entries (key, kind, value) VALUES (?1, ?2, ?3) "
                               "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
// The key is ?1 here and in Upsert, which lets Flush bind it the same way for both statements.
constexpr const char* Delete = "DELETE FROM entries WHERE key = ?1";

// Tells a damaged or foreign file from passing trouble such as a lock. Only damage leads to the
// file being moved aside.
bool IsDamage(int code)
{
    // Extended codes carry the primary code in their low byte: SQLITE_CORRUPT_INDEX is 779, and
    // 779 & 0xff gives 11, SQLITE_CORRUPT.
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string Message(sqlite3* database, int code)
{
    // The connection's own text is more specific, but it describes the latest call on it, so this
    // must run before any other statement. Without a connection error the text comes from the code
    // alone.
    if (database != nullptr && sqlite3_errcode(database) != SQLITE_OK)
        return sqlite3_errmsg(database);
    return sqlite3_errstr(code);
}

// Runs a fixed statement; the first column of its first row, when there is one, goes to `firstValue`.
int Run(sqlite3* database, const char* sql, std::string* firstValue = nullptr)
{
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(database, sql, -1, &statement, nullptr);
    if (code != SQLITE_OK)
        return code;
    bool first = true;
    // Stepping goes on to the end even when only the first row is wanted, so an error after that
    // row is still reported.
    while ((code = sqlite3_step(statement)) == SQLITE_ROW)
    {
        if (first && firstValue != nullptr)
        {
            const unsigned char* text = sqlite3_column_text(statement, 0);
            *firstValue = text != nullptr ? reinterpret_cast<const char*>(text) : "";
        }
        first = false;
    }
    sqlite3_finalize(statement);
    // SQLITE_DONE is folded into SQLITE_OK, so callers have a single success value to test.
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

// SQLite itself deletes the -wal and -shm files when it closes a connection on a file that is not a
// database, so such files are recognised by their first bytes before SQLite opens them.
bool StartsLikeADatabase(const fs::path& file, std::string& error)
{
    std::FILE* stream = std::fopen(file.c_str(), "rbe");
    if (stream == nullptr)
        return true; // missing (a fresh store) or unreadable: SQLite reports the latter
    static constexpr char Header[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                        'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
    // The zero fill gives memcmp 16 defined bytes even when the file is shorter than the header.
    char bytes[sizeof Header] = {};
    const std::size_t count = std::fread(bytes, 1, sizeof bytes, stream);
    std::fclose(stream);
    if (count == 0 || std::memcmp(bytes, Header, sizeof Header) == 0)
        return true; // an empty file is an empty database
    error = "not an SQLite database";
    return false;
}

std::string Timestamp()
{
    const LocalDateTime now = LocalDateTime::Now();
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", now.Year(), now.Month(), now.Day(),
                  now.Hour(), now.Minute(), now.Second());
    return text;
}

} // namespace

// Tries the file at most twice: once as found and, if that one had to be moved aside, once more as
// a fresh store. Each failure is logged rather than thrown, and the object stays usable in memory.
SqliteKeyValueStore::SqliteKeyValueStore(fs::path file, ILog& log, int busyTimeoutMs)
    : _file(std::move(file)), _log(log), _busyTimeoutMs(busyTimeoutMs)
{
    std::string error;
    // SQLite creates a missing file but not a missing directory.
    if (_file.has_parent_path())
        Files::CreateDirectories(_file.parent_path(), nullptr);
    OpenResult result = StartsLikeADatabase(_file, error) ? Open(error) : OpenResult::NotAStore;
    if (result == OpenResult::NotAStore)
    {
        const fs::path aside = MoveAside();
        // An empty path means the old file is still in place, so opening again would only meet it
        // a second time.
        if (aside.empty())
        {
            _log.Error(Format("Key-value store {0} is not a readable store ({1}) and can not be moved aside; "
                              "values of this session will not be kept",
                              _file.string(), error));
            return;
        }
        _log.Error(Format("Key-value store {0} is not a readable store ({1}); moved it aside to {2} and "
                          "started a fresh store",
                          _file.string(), error, aside.string()));
        result = Open(error);
    }
    if (result != OpenResult::Opened)
        _log.Error(Format("Key-value store {0} can not be opened ({1}); values of this session will not be kept",
                          _file.string(), error));
}

SqliteKeyValueStore::~SqliteKeyValueStore()
{
    // Must come before Close, which drops the connection and the statements that Flush needs.
    Flush();
    Close();
}

// On Opened the connection and both write statements are ready and _values is loaded. Every other
// result leaves _database null and a reason in error.
SqliteKeyValueStore::OpenResult SqliteKeyValueStore::Open(std::string& error)
{
    int code = sqlite3_open_v2(_file.c_str(), &_database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // The message is fetched before Close because it belongs to the connection. Close is needed
    // even when opening failed, as SQLite usually hands out a handle then too.
    auto fail = [&](int failed, OpenResult result) {
        error = Message(_database, failed);
        Close();
        return result;
    };
    if (code != SQLITE_OK)
        return fail(code, IsDamage(code) ? OpenResult::NotAStore : OpenResult::Unusable);
    sqlite3_extended_result_codes(_database, 1);
    sqlite3_busy_timeout(_database, _busyTimeoutMs);

    // SQLite reads the file lazily: the first statement tells whether it is a database at all.
    // Everything is checked before anything is written, so a file that is not ours stays as it was.
    std::string check;
    if ((code = Run(_database, "PRAGMA quick_check", &check)) != SQLITE_OK)
        return fail(code, IsDamage(code) ? OpenResult::NotAStore : OpenResult::Unusable);
    // A sound database yields the single row "ok"; otherwise the first row describes a problem and
    // goes into the error text.
    if (check != "ok")
    {
        Close();
        error = "integrity check: " + check;
        return OpenResult::NotAStore;
    }
    std::string tables;
    if ((code = Run(_database, "SELECT count(*) FROM sqlite_master", &tables)) != SQLITE_OK)
        return fail(code, IsDamage(code) ? OpenResult::NotAStore : OpenResult::Unusable);
    // Run delivers text, hence the comparison with "0". A new or empty file has no schema entries
    // and skips the probe.
    if (tables != "0")
    {
        // A database with tables must have ours, with its columns and key.
        sqlite3_stmt* probe = nullptr;
        // Preparing alone resolves table and column names, so nothing is read or written here.
        // Preparing Upsert also proves that key is unique, which ON CONFLICT(key) requires.
        code = sqlite3_prepare_v2(_database, SelectAll, -1, &probe, nullptr);
        sqlite3_finalize(probe);
        if (code == SQLITE_OK)
            code = sqlite3_prepare_v2(_database, Upsert, -1, &_upsert, nullptr);
        // SQLITE_ERROR at this point means the schema does not fit the statements, so the file
        // belongs to something else. Other codes, such as a busy file, do not condemn it.
        if (code != SQLITE_OK)
            return fail(code, (code & 0xff) == SQLITE_ERROR || IsDamage(code) ? OpenResult::NotAStore
                                                                              : OpenResult::Unusable);
        // Released because _upsert is prepared again below, which would overwrite the pointer and
        // leak this statement.
        sqlite3_finalize(_upsert);
        _upsert = nullptr;
    }

    std::string mode;
    // The chain stops at the first failure and leaves its code for fail. The table must be created
    // before Upsert and Delete are prepared, since preparing them looks it up. The synchronous
    // setting belongs to the connection, so it is set on every open.
    if ((code = Run(_database, "PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK ||
        (code = Run(_database, "PRAGMA synchronous=FULL")) != SQLITE_OK ||
        (code = Run(_database, CreateTable)) != SQLITE_OK ||
        (code = sqlite3_prepare_v2(_database, Upsert, -1, &_upsert, nullptr)) != SQLITE_OK ||
        (code = sqlite3_prepare_v2(_database, Delete, -1, &_delete, nullptr)) != SQLITE_OK)
        return fail(code, IsDamage(code) ? OpenResult::NotAStore : OpenResult::Unusable);
    if (!LoadValues(error))
    {
        Close();
        return OpenResult::NotAStore;
    }
    return OpenResult::Opened;
}

bool SqliteKeyValueStore::LoadValues(std::string& error)
{
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(_database, SelectAll, -1, &statement, nullptr);
    if (code != SQLITE_OK)
    {
        error = Message(_database, code);
        return false;
    }
    // Rows are collected in a local map and moved into _values at the end, so a read that fails
    // halfway leaves _values unchanged.
    std::map<std::string, Value, std::less<>> values;
    while ((code = sqlite3_step(statement)) == SQLITE_ROW)
    {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        // The length comes from SQLite rather than from a terminator, so a key containing a zero
        // byte survives.
        std::string key(keyText != nullptr ? keyText : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
        const int kind = sqlite3_column_int(statement, 1);
        if (kind == KindInt && sqlite3_column_type(statement, 2) == SQLITE_INTEGER)
        {
            const sqlite3_int64 number = sqlite3_column_int64(statement, 2);
            // Checked before the cast, which would otherwise change the number: a stored
            // 3000000000 is above 2147483647, so its row is skipped and the key counts as missing.
            if (number >= std::numeric_limits<int32_t>::min() && number <= std::numeric_limits<int32_t>::max())
                values.insert_or_assign(std::move(key), Value(static_cast<int32_t>(number)));
        }
        else if (kind == KindString && sqlite3_column_type(statement, 2) != SQLITE_NULL)
        {
            // SQLite converts other types to text here, so an integer 42 in a row of string kind
            // loads as "42".
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 2));
            const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement, 2));
            values.insert_or_assign(std::move(key), Value(std::string(text != nullptr ? text : "", size)));
        }
        // Rows of any other shape were not written by this store; they are left untouched.
    }
    sqlite3_finalize(statement);
    if (code != SQLITE_DONE)
    {
        error = Message(_database, code);
        return false;
    }
    _values = std::move(values);
    return true;
}

// Finalizes the statements before closing their connection. Null pointers are accepted and all
// three are reset, so calling it again does nothing. Pending writes are not saved here.
void SqliteKeyValueStore::Close()
{
    sqlite3_finalize(_upsert);
    sqlite3_finalize(_delete);
    _upsert = nullptr;
    _delete = nullptr;
    if (_database != nullptr)
        sqlite3_close_v2(_database);
    _database = nullptr;
}

// Returns the new path, or an empty path when the main file could not be renamed.
fs::path SqliteKeyValueStore::MoveAside()
{
    const std::string base = _file.string() + ".broken-" + Timestamp();
    fs::path aside = base;
    // Two moves within one second would share a name, so a taken name is followed by the same name
    // with -1, then -2 and so on.
    for (int attempt = 1; Files::Exists(aside); ++attempt)
        aside = base + "-" + std::to_string(attempt);
    if (Files::Exists(_file) && !Files::MoveAside(_file, aside))
        return {};
    // A stale journal must never be replayed into the fresh store: keep it with the broken file.
    for (const char* suffix : {"-wal", "-shm"})
    {
        const fs::path companion = _file.string() + suffix;
        // A companion that can not be moved is deleted, because SQLite would otherwise pair it
        // with the new file of the same name.
        if (Files::Exists(companion) && !Files::MoveAside(companion, aside.string() + suffix))
            Files::Remove(companion);
    }
    return aside;
}

bool SqliteKeyValueStore::HasKey(std::string_view key) const
{
    return _values.find(key) != _values.end();
}

std::string SqliteKeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const
{
    auto found = _values.find(key);
    // A key holding an integer gives the default; nothing is converted. GetInt treats strings the
    // same way.
    if (found != _values.end())
        if (const auto* text = std::get_if<std::string>(&found->second))
            return *text;
    return std::string(defaultValue);
}

void SqliteKeyValueStore::SetString(std::string_view key, std::string_view value)
{
    // Replaces an earlier value of either type. _pending keeps one entry per key, so three writes
    // to a key before a Flush reach the file as one.
    _values.insert_or_assign(std::string(key), Value(std::string(value)));
    _pending.insert_or_assign(std::string(key), Value(std::string(value)));
}

int32_t SqliteKeyValueStore::GetInt(std::string_view key, int32_t defaultValue) const
{
    auto found = _values.find(key);
    if (found != _values.end())
        if (const auto* number = std::get_if<int32_t>(&found->second))
            return *number;
    return defaultValue;
}

void SqliteKeyValueStore::SetInt(std::string_view key, int32_t value)
{
    _values.insert_or_assign(std::string(key), Value(value));
    _pending.insert_or_assign(std::string(key), Value(value));
}

void SqliteKeyValueStore::DeleteKey(std::string_view key)
{
    if (auto found = _values.find(key); found != _values.end())
        _values.erase(found);
    // Recorded even when the key is not in memory, because the file may hold a row for it that
    // LoadValues skipped.
    _pending.insert_or_assign(std::string(key), std::nullopt);
}

// Writes all pending changes or none of them. After a failure _pending is intact, so a later call
// tries the same changes again.
bool SqliteKeyValueStore::Flush()
{
    if (_database == nullptr)
        return false;
    if (_pending.empty())
        return true;

    // The message is taken first because ROLLBACK would replace the connection's error. When BEGIN
    // itself failed there is no transaction to roll back, and the result of ROLLBACK is ignored.
    auto failed = [&](int code) {
        const std::string message = Message(_database, code);
        Run(_database, "ROLLBACK");
        _log.Error(Format("Key-value store {0}: writing failed ({1}); the changes are kept for the next flush",
                          _file.string(), message));
        return false;
    };

    // IMMEDIATE takes the write lock at the start, so waiting for another writer happens here and
    // not halfway through the changes.
    int code = Run(_database, "BEGIN IMMEDIATE");
    if (code != SQLITE_OK)
        return failed(code);
    for (const auto& [key, value] : _pending)
    {
        sqlite3_stmt* statement = value ? _upsert : _delete;
        // A statement that has been stepped must be reset before it accepts new bindings; both
        // statements are reused for many keys.
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        int bound = sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        if (value)
        {
            if (const auto* text = std::get_if<std::string>(&*value))
            {
                bound |= sqlite3_bind_int(statement, 2, KindString);
                bound |= sqlite3_bind_text64(statement, 3, text->data(), text->size(), SQLITE_TRANSIENT,
                                             SQLITE_UTF8);
            }
            else
            {
                bound |= sqlite3_bind_int(statement, 2, KindInt);
                bound |= sqlite3_bind_int(statement, 3, std::get<int32_t>(*value));
            }
        }
        if (bound != SQLITE_OK)
            return failed(bound);
        code = sqlite3_step(statement);
        // The step's code is already saved in code. Resetting now ends the statement before COMMIT
        // runs.
        sqlite3_reset(statement);
        if (code != SQLITE_DONE)
            return failed(code);
    }
    code = Run(_database, "COMMIT");
    if (code != SQLITE_OK)
        return failed(code);
    // Cleared only after the commit succeeded; clearing earlier would lose the changes if COMMIT
    // failed.
    _pending.clear();
    return true;
}

} // namespace Hearthly::Platform
