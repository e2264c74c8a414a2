#pragma once

#include "GameServer.h"
#include "RequestHandler.h"

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace Hearthly::Server
{

// The server's command line. The server key comes from --server-key-file, else the environment
// variable HEARTHLY_SERVER_KEY, else --server-key (visible to other users in the process list,
// so meant for local runs); it is never built in.
struct ServerSettings
{
    ListenOptions Listen;
    std::string Database; // a file for SQLite, or postgresql://... / postgres://... (no password)
    // From --db-password-file or $HEARTHLY_DB_PASSWORD; never from the command line.
    std::string DatabasePassword;
    HandlerSettings Handler;
    size_t PostgresPoolSize = 0; // 0: one per core
    bool ShowHelp = false;

    using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

    // nullopt when the settings are usable; else the reason.
    static std::optional<std::string> Parse(const std::vector<std::string>& args,
                                            const EnvironmentLookup& environment, ServerSettings& settings);
    static void PrintUsage(std::ostream& out);
    static bool IsPostgresUri(const std::string& database);
};

} // namespace Hearthly::Server
