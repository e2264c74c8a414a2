#include "ServerHarness.h"

#include <sys/stat.h>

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
    ASSERT_EQ(Write(LoginDevice("device-files-0001").Bearer(), "Grid", "g", 1).Status, 200);
    for (const char* name : {"server.sqlite", "server.sqlite-wal", "server.sqlite-shm"})
    {
        SCOPED_TRACE(name);
        struct stat info{};
        ASSERT_EQ(::stat((_folder / name).c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, ServerFilesTest, ::testing::Values(Backend::Sqlite, Backend::Postgres), BackendName);

} // namespace
} // namespace Hearthly::Server::Testing
