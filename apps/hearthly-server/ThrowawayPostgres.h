#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Hearthly::Server
{

// A private PostgreSQL cluster in a temporary folder, for tests and benchmarks: made with the
// distribution's initdb, reachable only through a Unix socket in that folder (no TCP at all),
// removed again when stopped. initdb and pg_ctl refuse to run as root, so under root they run as
// the "postgres" system user (else "nobody") through runuser.
class ThrowawayPostgres
{
public:
    ThrowawayPostgres() = default;
    ~ThrowawayPostgres();
    ThrowawayPostgres(const ThrowawayPostgres&) = delete;
    ThrowawayPostgres& operator=(const ThrowawayPostgres&) = delete;

    // The folder holding initdb and pg_ctl (PATH first, then /usr/lib/postgresql/<version>/bin),
    // or nullopt when PostgreSQL is not installed.
    static std::optional<std::filesystem::path> FindBinaries();

    // durable: keep fsync on (benchmarks); tests run without it.
    bool Start(bool durable, std::string& error);
    void Stop();
    bool IsRunning() const { return _running; }

    // A libpq URI for a database of this cluster.
    std::string Uri(const std::string& database) const;
    // Creates an empty database.
    bool CreateDatabase(const std::string& name, std::string& error) const;

private:
    bool RunTool(const std::string& tool, const std::vector<std::string>& args, std::string& error) const;

    std::filesystem::path _binaries;
    std::filesystem::path _folder;
    std::string _runAs; // empty: as ourselves
    bool _running = false;
};

} // namespace Hearthly::Server
