/*
 * Constructs and opens the storage backend for a database setting, and words the startup line
 * about it; both functions use the same ServerSettings test, so the text names the backend that
 * was opened.
 */
#include "StorageOpener.h"

#include "PostgresServerStorage.h"
#include "ServerSettings.h"
#include "SqliteServerStorage.h"

namespace Hearthly::Server
{

std::unique_ptr<IServerStorage> StorageOpener::Open(const std::string& database, size_t postgresPoolSize,
                                                    std::string& error, const std::string& password)
{
    if (ServerSettings::IsPostgresUri(database))
    {
        auto storage = std::make_unique<PostgresServerStorage>(postgresPoolSize);
        if (!storage->Open(database, error, password))
            return nullptr;
        return storage;
    }
    auto storage = std::make_unique<SqliteServerStorage>();
    // The pool size and password play no part here; on failure the unique_ptr destroys the storage
    // before null is returned.
    if (!storage->Open(database, error))
        return nullptr;
    return storage;
}

std::string StorageOpener::Describe(const std::string& database)
{
    return ServerSettings::IsPostgresUri(database) ? "PostgreSQL" : "SQLite " + database;
}

} // namespace Hearthly::Server
