#pragma once

#include "IServerStorage.h"

#include <filesystem>
#include <mutex>
#include <string>

struct sqlite3;

namespace Hearthly::Server
{

// The embedded backend: one SQLite file (WAL journal, full sync, so an answered write is on the
// disk). One connection, used by one request at a time; SQLite has one writer anyway.
class SqliteServerStorage final : public IServerStorage
{
  public:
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
    bool DumpAll(std::string& text, std::string& error) override;

  private:
    bool Execute(const char* sql, std::string& error);

    std::mutex _mutex;
    sqlite3* _db = nullptr;
};

} // namespace Hearthly::Server
