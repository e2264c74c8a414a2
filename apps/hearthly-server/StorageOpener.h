#pragma once

#include "IServerStorage.h"

#include <memory>
#include <string>

namespace Hearthly::Server
{

// Picks the backend from the --db setting: postgresql:// (or postgres://) URIs go to
// PostgreSQL, anything else is a SQLite file.
class StorageOpener
{
  public:
    StorageOpener() = delete;
    static std::unique_ptr<IServerStorage> Open(const std::string& database, size_t postgresPoolSize,
                                                std::string& error, const std::string& password = {});
    // What to print about the database: never the URI, which may hold a password.
    static std::string Describe(const std::string& database);
};

} // namespace Hearthly::Server
