// The real client saving while the real server process is stopped, killed with -9 and started
// again: no write the server acknowledged is lost and revisions never go back. A short round
// here; scripts/server-soak.sh runs thousands (HEARTHLY_KILL_ROUNDS).
#include "ServerHarness.h"

#include "Platform/Files.h"
#include "Platform/GameServer/HttpGameServerClient.h"
#include "Platform/ManualClock.h"
#include "Platform/Scheduler.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

// Runs rounds against a server child process on one loopback port: write through the client, end
// the server, write again while it is down, restart it, then wait for the uploads to drain and
// read the object back. ServerProcess owns the child, and RunUntil pumps the scheduler the client
// works on. The revisions and the last value live in the test body and so outlast restarts of
// server and client, which lets later rounds be checked against earlier ones.
extern char** environ;

namespace Hearthly::Server::Testing
{
namespace
{

using namespace std::chrono_literals;

// Binding to port 0 makes the kernel choose an unused port, which getsockname then reads back. The
// socket is closed again so that the server can bind the number itself.
int FreePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

// The hearthly-server program, started and ended by its process id.
class ServerProcess
{
  public:
    ServerProcess(std::filesystem::path folder, int port, std::string database)
        : _folder(std::move(folder)), _port(port), _database(std::move(database))
    {
    }
    // Covers a test that returns early on a failed ASSERT: the child does not outlive it. After an
    // explicit Kill this does nothing, because _pid is 0.
    ~ServerProcess() { Kill(SIGKILL); }

    // Spawns the program and returns true once its health endpoint answers 200. If that does not
    // happen in time, _pid stays set, so a later Kill still ends the child. Call it only with no
    // child running, as it overwrites _pid.
    bool Start()
    {
        std::vector<std::string> args = {HEARTHLY_SERVER_BINARY,
                                         "--port",
                                         std::to_string(_port),
                                         "--db",
                                         _database,
                                         "--server-key-file",
                                         (_folder / "server.key").string()};
        // Holds raw pointers into args, so args must not change until the spawn is done. The list
        // has to end with a null pointer.
        std::vector<char*> argv;
        for (auto& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        const std::string log = (_folder / "server.log").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // O_APPEND keeps the output of earlier starts, since each restart opens the same log.
        // Standard error is then pointed at the descriptor opened here, so this action must come
        // first.
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                         0644);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        const int spawned = posix_spawn(&_pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0)
            return false;
        httplib::Client probe("127.0.0.1", _port);
        probe.set_connection_timeout(0, 100000);
        // A new child is not listening at once, and a refused connection gives an empty reply. 200
        // tries with 10 ms between them allow at least 2 seconds.
        for (int i = 0; i < 200; ++i)
        {
            if (auto reply = probe.Get("/v1/health"); reply && reply->status == 200)
                return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }

    void Kill(int signal)
    {
        // kill() with 0 would signal the test's own process group.
        if (_pid <= 0)
            return;
        ::kill(_pid, signal);
        // Waiting reaps the child and makes sure it has ended before Start brings up the next one
        // on the same port and database.
        int status = 0;
        ::waitpid(_pid, &status, 0);
        _pid = 0;
    }

  private:
    std::filesystem::path _folder;
    int _port;
    std::string _database;
    pid_t _pid = 0;
};

// Runs due scheduler work about every millisecond until the condition holds or limitMs of real
// time has passed. The last check catches a condition that came true during the final sleep.
template <typename Condition> bool RunUntil(Platform::Scheduler& scheduler, Condition condition, int limitMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (std::chrono::steady_clock::now() < deadline)
    {
        scheduler.RunDue();
        if (condition())
            return true;
        std::this_thread::sleep_for(1ms);
    }
    return condition();
}

class ServerKillTest : public ::testing::TestWithParam<Backend>
{
};

TEST_P(ServerKillTest, NoAcknowledgedWriteIsLostWhenTheServerIsStoppedOrKilled)
{
    const auto folder = MakeTempFolder("hearthly-server-kill");
    ASSERT_FALSE(folder.empty());
    ASSERT_TRUE(Platform::Files::WriteAtomic(folder / "server.key", TestServerKey));
    std::string database = (folder / "server.sqlite").string();
    if (GetParam() == Backend::Postgres)
    {
        auto& shared = SharedPostgres::Get();
        if (!shared.Installed())
            GTEST_SKIP()
                << "PostgreSQL binaries (initdb, pg_ctl) not found: install the postgresql package to run "
                   "this test on PostgreSQL";
        ASSERT_TRUE(shared.Available()) << shared.Problem();
        std::string error;
        database = shared.NewDatabase(error);
        ASSERT_FALSE(database.empty()) << error;
    }
    const int port = FreePort();
    ServerProcess server(folder, port, database);
    ASSERT_TRUE(server.Start()) << Platform::Files::ReadAll(folder / "server.log").value_or("");

    Platform::ManualClock clock;
    Platform::Scheduler scheduler(clock);
    Platform::CapturingLog log;
    Platform::GameServerSettings settings;
    settings.Url = "http://127.0.0.1:" + std::to_string(port);
    settings.ServerKey = TestServerKey;
    settings.PendingFile = folder / "client" / "server-uploads.json";
    settings.ConnectTimeoutMs = 300;
    settings.RequestTimeoutMs = 1000;
    settings.RetryBaseMs = 5;
    settings.RetryMaxMs = 80;

    int64_t highestAcknowledged = 0;
    int64_t lastRevision = 0;
    std::string lastValue;
    std::unique_ptr<Platform::HttpGameServerClient> client;
    Platform::ScopedConnection uploaded;
    auto startClient = [&]
    {
        // The subscription goes before the client it belongs to. The new client gets the same
        // PendingFile and logs in with the same device id, so it carries on with the same account.
        uploaded = {};
        client.reset();
        client = std::make_unique<Platform::HttpGameServerClient>(scheduler, log, settings);
        uploaded = client->ObjectUploaded().Subscribe(
            [&](const Platform::GameServerUpload& upload)
            {
                EXPECT_TRUE(upload.Accepted) << upload.Error.Message;
                EXPECT_GT(upload.Revision, highestAcknowledged) << "an acknowledged revision went back";
                highestAcknowledged = std::max(highestAcknowledged, upload.Revision);
            });
        client->AuthenticateDevice("kill-test-device-01", true, nullptr);
    };
    startClient();

    const char* roundsSetting = std::getenv("HEARTHLY_KILL_ROUNDS");
    // Unset gives 12 rounds, four of each kind of stop. Text that is no number turns into 0 and is
    // raised to 1.
    const int rounds = roundsSetting ? std::max(1, std::atoi(roundsSetting)) : 12;
    std::mt19937 random(7);
    auto writeSome = [&](int round, int count)
    {
        for (int i = 0; i < count; ++i)
        {
            lastValue = "{\"round\":" + std::to_string(round) + ",\"write\":" + std::to_string(i) + "}";
            const int64_t revision =
                client->WriteObject(Platform::GameServerWrite{"Save", "Grid", lastValue});
            EXPECT_GT(revision, lastRevision);
            lastRevision = revision;
            // A condition that is never true turns this into a pause of 0 to 14 ms with the
            // scheduler running, so kills fall at different stages of a write.
            RunUntil(
                scheduler, [] { return false; }, static_cast<int>(random() % 15));
        }
    };
    int64_t serverRevision = 0;
    for (int round = 0; round < rounds; ++round)
    {
        SCOPED_TRACE("round " + std::to_string(round));
        writeSome(round, 1 + static_cast<int>(random() % 5));
        const int action = round % 3;
        server.Kill(action == 1 ? SIGTERM : SIGKILL); // stopped, or killed at whatever it was doing
        writeSome(round, 1 + static_cast<int>(random() % 3));
        if (action == 2)
            startClient(); // the game was killed too: its pending uploads come back from the file
        ASSERT_TRUE(server.Start());
        ASSERT_TRUE(RunUntil(
            scheduler, [&] { return client->PendingUploadCount() == 0; }, 20000));
        // An empty queue alone does not show that the newest write was accepted; this does.
        ASSERT_TRUE(RunUntil(
            scheduler, [&] { return highestAcknowledged == lastRevision; }, 5000));

        std::optional<Platform::GameServerReadResult> read;
        client->ReadObject("Save", "Grid", "", [&](const auto& r) { read = r; });
        ASSERT_TRUE(RunUntil(
            scheduler, [&] { return read.has_value(); }, 10000));
        ASSERT_TRUE(read->Ok && read->Object) << read->Error.Message;
        EXPECT_EQ(read->Object->Value, lastValue);
        // The server's revision of the object never goes back, not even across a kill.
        EXPECT_GE(read->Object->Revision, serverRevision);
        serverRevision = read->Object->Revision;
    }
    uploaded = {};
    client.reset();
    // Kill returns after the server has exited, so it no longer uses its files when the folder
    // goes. The error code keeps a failed removal from throwing.
    server.Kill(SIGTERM);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

INSTANTIATE_TEST_SUITE_P(Backends, ServerKillTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         BackendName);

} // namespace
} // namespace Hearthly::Server::Testing
