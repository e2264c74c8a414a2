/*
 * Checks what the health request says about the database, and how the storage treats its files and
 * connections. The first test calls a handler directly, with a storage whose calls all fail. The
 * others use the fixture's running server: one looks at the modes of the SQLite files, the other
 * closes the PostgreSQL connections from outside and expects the following requests to succeed.
 */
#include "ServerHarness.h"

#include <sys/stat.h>

#include <thread>

namespace Hearthly::Server::Testing
{
namespace
{

// A database that does not answer.
class DownStorage final : public IServerStorage
{
  public:
    bool FindOrCreateDeviceAccount(const std::string&, bool, const std::string&, const std::string&, int64_t,
                                   Account&, bool&, bool&, std::string& error) override
    {
        return Down(error);
    }
    bool InsertSession(const SessionRecord&, int64_t, std::string& error) override { return Down(error); }
    bool FindSessionByToken(const std::string&, SessionRecord&, bool&, std::string& error) override
    {
        return Down(error);
    }
    bool RotateSession(const std::string&, int64_t, SessionRecord&, bool&, std::string& error) override
    {
        return Down(error);
    }
    bool DeleteSessionByToken(const std::string&, std::string& error) override { return Down(error); }
    bool ReadObjects(const std::string&, const std::vector<ObjectKey>&, std::vector<StoredObject>&,
                     std::string& error) override
    {
        return Down(error);
    }
    bool WriteObjects(const std::string&, const std::vector<ObjectWrite>&, int64_t, WriteOutcome&,
                      std::string& error) override
    {
        return Down(error);
    }
    bool StoreAnalyticsBatch(const std::string&, const std::string&, const std::string&, int64_t, int64_t, bool&,
                             std::string& error) override
    {
        return Down(error);
    }
    bool Ping(std::string& error) override { return Down(error); }
    bool DumpAll(std::string&, std::string& error) override { return Down(error); }

  private:
    // The overrides all end here: the error is set, the result is false, and the other output
    // arguments stay as the caller left them.
    static bool Down(std::string& error)
    {
        error = "connection refused";
        return false;
    }
};

TEST(ServerHealthTest, HealthSaysWhetherTheDatabaseAnswers)
{
    FakeServerClock clock;
    Platform::CapturingLog log;
    DownStorage down;
    RequestHandler handler(down, clock, HandlerSettings{TestServerKey}, log);
    const ServerResponse answer = handler.Handle({"GET", "/v1/health", "", ""});
    EXPECT_EQ(answer.Status, 503);
    // If the answer does not parse, value_or gives a null, and indexing that gives null again, so
    // the check fails without an exception.
    EXPECT_EQ(Platform::Json::Parse(answer.Body, "answer").value_or(nullptr)["database"], "unavailable");
}

class ServerFilesTest : public ServerFixture
{
};

TEST_P(ServerFilesTest, TheDatabaseIsTheOwnersOnlyAndHealthAsksIt)
{
    const ServerResponse health = _handler->Handle({"GET", "/v1/health", "", ""});
    EXPECT_EQ(health.Status, 200);
    EXPECT_EQ(Platform::Json::Parse(health.Body, "answer").value_or(nullptr)["database"], "ok");
    if (GetParam() != Backend::Sqlite)
        return;
    // SQLite keeps the -wal and -shm files beside the database while it is in use in WAL mode. The
    // write makes sure there is something in them before their modes are checked.
    ASSERT_EQ(Write(LoginDevice("device-files-0001").Bearer(), "Grid", "g", 1).Status, 200);
    for (const char* name : {"server.sqlite", "server.sqlite-wal", "server.sqlite-shm"})
    {
        SCOPED_TRACE(name);
        struct stat info{};
        ASSERT_EQ(::stat((_folder / name).c_str(), &info), 0);
        // The mask drops the file type bits from st_mode; 0600 is read and write for the owner and
        // nothing for others.
        EXPECT_EQ(info.st_mode & 0777, 0600u);
    }
}

// The database closing the pool's connections (a restart, an operator's kill): each one is found
// before its next use and opened again, ready to write, so no request pays for it.
TEST_P(ServerFilesTest, ConnectionsTheDatabaseClosedAreOpenedAgainBeforeUse)
{
    if (GetParam() != Backend::Postgres)
        GTEST_SKIP() << "a PostgreSQL pool";
    const Login login = LoginDevice("device-pool-00001");
    // Several requests at once, so that the pool holds several connections.
    std::vector<std::thread> threads;
    // Takes i by value, since the loop changes it while the threads run. The replies are not
    // looked at: the reads are only there to keep connections busy together.
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&, i] { Read(login.Bearer(), "Grid" + std::to_string(i)); });
    for (std::thread& thread : threads)
        thread.join();
    // A session outside the pool closes the others. The 5000 is how many milliseconds to wait for
    // each backend to end, so that the connections are gone before the writes start.
    PGconn* admin = PQconnectdb(_postgresUri.c_str());
    // OFFSET 0 keeps the list apart, so that this connection is never among those closed.
    PGresult* killed = PQexec(admin, "SELECT count(pg_terminate_backend(pid, 5000)) FROM (SELECT pid FROM "
                                     "pg_stat_activity WHERE datname = current_database() AND pid <> "
                                     "pg_backend_pid() OFFSET 0) AS others");
    ASSERT_EQ(PQresultStatus(killed), PGRES_TUPLES_OK) << PQerrorMessage(admin);
    // How many connections the pool opened depends on how the reads overlapped, so one is all that
    // can be required.
    EXPECT_GE(std::stoi(PQgetvalue(killed, 0, 0)), 1);
    PQclear(killed);
    PQfinish(admin);
    // The object is new, so its revisions run from 1. Reading each one back shows that a write
    // answered with 200 was also kept.
    for (int64_t revision = 1; revision <= 12; ++revision)
    {
        SCOPED_TRACE(revision);
        const Reply write = Write(login.Bearer(), "Grid", "g" + std::to_string(revision), revision);
        ASSERT_EQ(write.Status, 200) << write.Body;
        const Reply read = Read(login.Bearer(), "Grid");
        ASSERT_EQ(read.Status, 200) << read.Body;
        EXPECT_EQ(read.Body["objects"][0]["revision"], revision);
    }
}

// Runs each test once per backend, with SQLite or PostgreSQL at the end of its name.
INSTANTIATE_TEST_SUITE_P(Backends, ServerFilesTest, ::testing::Values(Backend::Sqlite, Backend::Postgres), BackendName);

} // namespace
} // namespace Hearthly::Server::Testing
