#pragma once

#include "Platform/IKeyValueStore.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace Hearthly::Platform
{

class ILog;

// The key-value store on an SQLite file (WAL journal, full sync). Values are read into memory
// when the store opens; writes change the memory at once and are written to the file by Flush
// in one transaction, so a crash loses at most the writes since the last Flush.
//
// A file that is not a readable store is never overwritten: it is renamed to
// "<name>.broken-<yyyyMMdd-HHmmss>" (with its -wal and -shm companions), an error line naming it
// is logged and a fresh store is created. When no file can be used at all (no permission, locked
// by another process) the store keeps values in memory for the session and Flush returns false.
class SqliteKeyValueStore final : public IKeyValueStore
{
public:
    static constexpr const char* DefaultFileName = "prefs.sqlite";

    // busyTimeoutMs: how long a flush waits for another process that holds the file.
    SqliteKeyValueStore(std::filesystem::path file, ILog& log, int busyTimeoutMs = 2000);
    ~SqliteKeyValueStore() override;
    SqliteKeyValueStore(const SqliteKeyValueStore&) = delete;
    SqliteKeyValueStore& operator=(const SqliteKeyValueStore&) = delete;

    bool HasKey(std::string_view key) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue) const override;
    void SetString(std::string_view key, std::string_view value) override;
    int32_t GetInt(std::string_view key, int32_t defaultValue) const override;
    void SetInt(std::string_view key, int32_t value) override;
    void DeleteKey(std::string_view key) override;
    bool Flush() override;

    using IKeyValueStore::GetInt;
    using IKeyValueStore::GetString;

    // False when the store runs in memory only because no file could be used.
    bool IsPersistent() const override { return _database != nullptr; }
    const std::filesystem::path& FilePath() const { return _file; }

private:
    using Value = std::variant<std::string, int32_t>;

    enum class OpenResult
    {
        Opened,
        NotAStore, // the file exists but is not a readable store: move it aside
        Unusable   // the file can not be used, but may be fine: leave it alone
    };

    OpenResult Open(std::string& error);
    void Close();
    bool LoadValues(std::string& error);
    std::filesystem::path MoveAside();

    std::filesystem::path _file;
    ILog& _log;
    int _busyTimeoutMs;
    sqlite3* _database = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _delete = nullptr;
    std::map<std::string, Value, std::less<>> _values;
    // Writes since the last successful Flush; nullopt deletes the key.
    std::map<std::string, std::optional<Value>, std::less<>> _pending;
};

} // namespace Hearthly::Platform
