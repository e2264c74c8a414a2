/*
 * Runs PostgreSQL's own command line tools as child processes to make, start and stop a cluster
 * whose data, socket and logs all lie in one temporary folder. Start finds the binaries, makes the
 * folder, chooses the user and then runs initdb and pg_ctl, each step using the members set before
 * it. Uri and CreateDatabase find the server through that folder, so they are of use only between
 * Start and Stop. Stop undoes as much as Start reached, and the destructor calls it.
 */
#include "ThrowawayPostgres.h"

#include "Platform/Files.h"

#include <libpq-fe.h>

#include <fcntl.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

extern char** environ;

namespace Hearthly::Server
{

namespace fs = std::filesystem;

namespace
{

constexpr const char* User = "hearthly";
constexpr int Port = 5432; // only names the socket file inside the private folder

bool IsExecutable(const fs::path& path)
{
    return ::access(path.c_str(), X_OK) == 0;
}

} // namespace

ThrowawayPostgres::~ThrowawayPostgres()
{
    Stop();
}

std::optional<fs::path> ThrowawayPostgres::FindBinaries()
{
    if (const char* path = std::getenv("PATH"))
    {
        std::stringstream folders(path);
        std::string folder;
        while (std::getline(folders, folder, ':'))
        {
            // initdb may be a symlink in this folder; canonical follows it to the folder where the
            // binary really lies.
            if (!folder.empty() && IsExecutable(fs::path(folder) / "initdb") && IsExecutable(fs::path(folder) / "pg_ctl"))
                return fs::canonical(fs::path(folder) / "initdb").parent_path();
        }
    }
    std::vector<fs::path> versions;
    std::error_code code;
    // With the error code, a missing folder gives an empty loop instead of an exception.
    for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", code))
        versions.push_back(entry.path() / "bin");
    std::sort(versions.rbegin(), versions.rend()); // the newest first
    for (const fs::path& bin : versions)
        if (IsExecutable(bin / "initdb") && IsExecutable(bin / "pg_ctl"))
            return bin;
    return std::nullopt;
}

bool ThrowawayPostgres::RunTool(const std::string& tool, const std::vector<std::string>& args, std::string& error) const
{
    std::vector<std::string> argv;
    if (!_runAs.empty())
        argv = {"runuser", "-u", _runAs, "--"};
    argv.push_back((_binaries / tool).string());
    argv.insert(argv.end(), args.begin(), args.end());
    // These point into the strings of argv, which must not change from here until the spawn.
    std::vector<char*> pointers;
    for (std::string& arg : argv)
        pointers.push_back(arg.data());
    pointers.push_back(nullptr);

    const std::string log = (_folder / "tools.log").string();
    // Both output streams are appended to one log, so that a failure can quote it; the text may
    // therefore hold the output of earlier tools too.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, pointers[0], &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself and does not promise to set errno.
    if (spawned != 0)
    {
        error = "can not run " + argv[0] + ": " + std::strerror(spawned);
        return false;
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR)
    {
    }
    // A tool killed by a signal counts as failed, just like one with a nonzero exit code.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    {
        const auto text = Platform::Files::ReadAll(log);
        error = tool + " failed; its output:\n" + text.value_or("(none)");
        return false;
    }
    return true;
}

bool ThrowawayPostgres::Start(bool durable, std::string& error)
{
    const auto binaries = FindBinaries();
    if (!binaries)
    {
        error = "PostgreSQL is not installed (no initdb and pg_ctl)";
        return false;
    }
    _binaries = *binaries;
    std::string pattern = (fs::temp_directory_path() / "hearthly-pg-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place and makes the folder accessible to its
    // owner only.
    if (::mkdtemp(pattern.data()) == nullptr)
    {
        error = "can not make a temporary folder: " + std::string(std::strerror(errno));
        return false;
    }
    // Set before anything else can fail, so that Stop removes the folder even after a half-done
    // Start.
    _folder = pattern;
    if (::geteuid() == 0)
    {
        const passwd* user = ::getpwnam("postgres");
        if (user == nullptr)
            user = ::getpwnam("nobody");
        // The folder belongs to root so far; without the chown the tools, run as the other user,
        // could not enter it.
        if (user == nullptr || ::chown(_folder.c_str(), user->pw_uid, user->pw_gid) != 0)
        {
            error = "running as root, but no unprivileged user can own " + _folder.string();
            return false;
        }
        _runAs = user->pw_name;
    }
    const std::string data = (_folder / "data").string();
    std::vector<std::string> initdb = {"-D", data, "-U", User, "--auth=trust", "-E", "UTF8", "--locale=C"};
    if (!durable)
        initdb.push_back("--no-sync");
    if (!RunTool("initdb", initdb, error))
        return false;
    // The socket goes into the private folder (-k), and the empty listen_addresses turns TCP off.
    std::string options = "-k " + _folder.string() + " -c listen_addresses= -p " + std::to_string(Port) +
                          " -c max_connections=300";
    if (!durable)
        options += " -c fsync=off -c synchronous_commit=off -c full_page_writes=off";
    // -w waits until the server accepts connections, for at most 60 seconds, so CreateDatabase can
    // follow a successful Start at once.
    if (!RunTool("pg_ctl", {"-D", data, "-o", options, "-l", (_folder / "server.log").string(), "-w", "-t", "60",
                            "start"},
                 error))
        return false;
    _running = true;
    return true;
}

void ThrowawayPostgres::Stop()
{
    if (_running)
    {
        std::string ignored;
        // An immediate stop skips the closing checkpoint, which is no loss as the data is deleted
        // next. -w lets the server end before its files go.
        RunTool("pg_ctl", {"-D", (_folder / "data").string(), "-m", "immediate", "-w", "stop"}, ignored);
        _running = false;
    }
    if (!_folder.empty())
    {
        // The error code keeps remove_all from throwing, as this also runs in the destructor.
        // Clearing the path makes a second Stop do nothing.
        std::error_code code;
        fs::remove_all(_folder, code);
        _folder.clear();
    }
}

std::string ThrowawayPostgres::Uri(const std::string& database) const
{
    // The host before the slash stays empty; libpq takes a host parameter that begins with a slash
    // as a socket folder, and the port completes the socket's file name.
    return "postgresql://" + std::string(User) + "@/" + database + "?host=" + _folder.string() +
           "&port=" + std::to_string(Port);
}

bool ThrowawayPostgres::CreateDatabase(const std::string& name, std::string& error) const
{
    // CREATE DATABASE needs a connection to a database that exists already; initdb makes
    // "postgres".
    PGconn* connection = PQconnectdb(Uri("postgres").c_str());
    bool ok = PQstatus(connection) == CONNECTION_OK;
    if (ok)
    {
        // The name can not be a bound parameter; it is quoted by libpq.
        char* quoted = PQescapeIdentifier(connection, name.c_str(), name.size());
        // When quoting fails, the empty identifier makes the server refuse the command, so this
        // ends in the ordinary error path.
        PGresult* result = PQexec(connection, ("CREATE DATABASE " + std::string(quoted ? quoted : "\"\"")).c_str());
        PQfreemem(quoted);
        ok = PQresultStatus(result) == PGRES_COMMAND_OK;
        PQclear(result);
    }
    // The message belongs to the connection, so it is copied before PQfinish, which is due even
    // after a failed connect.
    if (!ok)
        error = PQerrorMessage(connection);
    PQfinish(connection);
    return ok;
}

} // namespace Hearthly::Server
