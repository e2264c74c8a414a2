// The real game-server client against a real server on 127.0.0.1.
#include "ServerHarness.h"

#include "Analytics/GameServerAnalyticsUploader.h"
#include "Analytics/JsonLinesAnalytics.h"
#include "Analytics/NullAnalyticsUploader.h"
#include "Platform/Files.h"
#include "Platform/GameServer/HttpGameServerClient.h"
#include "Platform/ManualClock.h"
#include "Platform/Scheduler.h"

#include <gmock/gmock.h>

#include <chrono>
#include <thread>

namespace Hearthly::Server::Testing
{
namespace
{

using namespace std::chrono_literals;
using Platform::GameServerWrite;

// Runs the run loop until the condition holds; the network is real, so this waits in real time,
// but never longer than the limit.
template <typename Condition>
bool RunUntil(Platform::Scheduler& scheduler, Condition condition, int limitMs = 10000)
{
    // Uses the steady clock because the scheduler's own clock is manual and says nothing about how
    // long the network has taken.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (std::chrono::steady_clock::now() < deadline)
    {
        scheduler.RunDue();
        if (condition())
            return true;
        // A short pause lets the network work go on without spinning the processor.
        std::this_thread::sleep_for(2ms);
    }
    // One last round after the deadline, so an answer that arrived during the final sleep still
    // counts.
    scheduler.RunDue();
    return condition();
}

// Each test runs once per database backend. Clients made within one test share a scheduler, a log
// and a pending file, which is what lets a test "restart" the client by making another.
class GameServerClientTest : public ServerFixture
{
  protected:
    std::unique_ptr<Platform::HttpGameServerClient> MakeClient(const std::string& url = "")
    {
        Platform::GameServerSettings settings;
        // The port is read at each call, so a client made after a server restart gets the port
        // then in use.
        settings.Url = url.empty() ? "http://127.0.0.1:" + std::to_string(_server->Port()) : url;
        settings.ServerKey = TestServerKey;
        // The same path for each client of a test: uploads left by one are found by the next.
        settings.PendingFile = _folder / "server-uploads.json";
        // These limits and the short retry delays stay far below RunUntil's default of 10000 ms,
        // so a failed attempt leaves time for more.
        settings.ConnectTimeoutMs = 500;
        settings.RequestTimeoutMs = 2000;
        settings.RetryBaseMs = 10;
        settings.RetryMaxMs = 100;
        return std::make_unique<Platform::HttpGameServerClient>(_scheduler, _log, settings);
    }

    // Logs in and waits for the answer. It uses EXPECT throughout, as GoogleTest's ASSERT macros
    // can only be used in functions returning void; on failure the test is marked failed and an
    // empty session comes back.
    Platform::GameServerSession LoginClient(Platform::IGameServerClient& client,
                                            const std::string& device = "client-device-01")
    {
        std::optional<Platform::GameServerAuthResult> result;
        client.AuthenticateDevice(device, true, [&](const Platform::GameServerAuthResult& r) { result = r; });
        EXPECT_FALSE(result) << "answers never come inside the call";
        EXPECT_TRUE(RunUntil(_scheduler, [&] { return result.has_value(); }));
        EXPECT_TRUE(result && result->Session) << (result ? result->Error.Message : "no answer");
        return result && result->Session ? *result->Session : Platform::GameServerSession{};
    }

    // Turns the callback read into a plain return value by running the loop until it is answered;
    // without an answer the result is a default one.
    Platform::GameServerReadResult ReadBack(Platform::IGameServerClient& client, const std::string& key)
    {
        std::optional<Platform::GameServerReadResult> result;
        client.ReadObject("Save", key, "", [&](const Platform::GameServerReadResult& r) { result = r; });
        EXPECT_TRUE(RunUntil(_scheduler, [&] { return result.has_value(); }));
        return result.value_or(Platform::GameServerReadResult{});
    }

    // A clock apart from _clock, so ageing the tokens in a test does not move the client's run
    // loop.
    Platform::ManualClock _runLoopClock;
    Platform::Scheduler _scheduler{_runLoopClock};
};

TEST_P(GameServerClientTest, UploadsTheNewestTextOfEachObjectAndReadsItBack)
{
    auto client = MakeClient();
    const auto session = LoginClient(*client);
    // The first login of this device has to make the account.
    EXPECT_TRUE(session.Created);
    EXPECT_FALSE(session.UserId.empty());
    EXPECT_EQ(client->Session()->UserId, session.UserId);

    std::vector<Platform::GameServerUpload> uploads;
    auto connection = client->ObjectUploaded().Subscribe([&](const Platform::GameServerUpload& u)
                                                         { uploads.push_back(u); });
    int64_t last = 0;
    // Five writes to one object in a row, with no run of the loop between them. Each returns the
    // next revision, so the last returns 5, and older texts may be replaced before they are sent.
    for (int i = 1; i <= 5; ++i)
        last = client->WriteObject(GameServerWrite{"Save", "Grid", "{\"grid\":[" + std::to_string(i) + "]}"});
    client->WriteObject(GameServerWrite{"Save", "PlayerInfo", "{\"Coins\":5}"});
    EXPECT_EQ(last, 5);
    // Also asks for a report, since an empty queue alone does not show that the handler has run.
    ASSERT_TRUE(RunUntil(_scheduler, [&] { return client->PendingUploadCount() == 0 && !uploads.empty(); }));
    // Two objects were written and their reports can come in either order; this waits until the
    // last one is for Grid or both kinds have had time to arrive.
    ASSERT_TRUE(RunUntil(_scheduler, [&] { return uploads.back().Key == "Grid" || uploads.size() >= 2; }));

    const auto grid = ReadBack(*client, "Grid");
    ASSERT_TRUE(grid.Ok) << grid.Error.Message;
    ASSERT_TRUE(grid.Object);
    EXPECT_EQ(grid.Object->Value, "{\"grid\":[5]}");
    // The server counts the texts it took (the next revision each), at most one per write.
    EXPECT_GE(grid.Object->Revision, 1);
    EXPECT_LE(grid.Object->Revision, 5);
    EXPECT_EQ(ReadBack(*client, "PlayerInfo").Object->Value, "{\"Coins\":5}");
    // A key that was never written gives no object.
    EXPECT_FALSE(ReadBack(*client, "Missing").Object);
    for (const auto& upload : uploads)
        EXPECT_TRUE(upload.Accepted);
    // Revisions of one object only rise, and the last one acknowledged is the newest text's.
    int64_t previous = 0;
    for (const auto& upload : uploads)
        if (upload.Key == "Grid")
        {
            // Strictly greater, starting from 0, so a revision reported twice fails as well as one
            // that falls.
            EXPECT_GT(upload.Revision, previous);
            previous = upload.Revision;
        }
    // This is the number the fifth write returned. The stored revision checked above can be lower,
    // when the server took fewer than five texts.
    EXPECT_EQ(previous, 5);
}

TEST_P(GameServerClientTest, AnExpiredSessionIsRefreshedAndThenAuthenticatedAgain)
{
    auto client = MakeClient();
    const auto session = LoginClient(*client);
    _clock.Advance(SessionTtlMs + 1); // the session token is dead, the refresh token is not
    // No login is made here: the queue can only drain if the client renews its session by itself.
    client->WriteObject(GameServerWrite{"Save", "Grid", "after-refresh"});
    ASSERT_TRUE(RunUntil(_scheduler, [&] { return client->PendingUploadCount() == 0; }));
    EXPECT_EQ(ReadBack(*client, "Grid").Object->Value, "after-refresh");

    // A full refresh lifetime from this moment, so even a refresh token issued during the first
    // renewal is dead.
    _clock.Advance(RefreshTtlMs + 1); // both are dead: only a new login helps
    client->WriteObject(GameServerWrite{"Save", "Grid", "after-login"});
    ASSERT_TRUE(RunUntil(_scheduler, [&] { return client->PendingUploadCount() == 0; }));
    const auto read = ReadBack(*client, "Grid");
    EXPECT_EQ(read.Object->Value, "after-login");
    // Logging in again with the same device id must lead back to the first account and not make a
    // new one.
    EXPECT_EQ(read.Object->UserId, session.UserId) << "the same account";
}

TEST_P(GameServerClientTest, PendingUploadsSurviveARestartOfTheClientWhileTheServerIsDown)
{
    {
        // Creates the account while the server is up. The block ends this client before the next
        // one opens the same pending file.
        auto client = MakeClient();
        LoginClient(*client);
    }
    _server->Stop();
    {
        auto client = MakeClient();
        std::optional<Platform::GameServerAuthResult> result;
        client->AuthenticateDevice("client-device-01", true, [&](const auto& r) { result = r; });
        ASSERT_TRUE(RunUntil(_scheduler, [&] { return result.has_value(); }));
        EXPECT_FALSE(result->Session);
        // Status 0 stands for no HTTP answer at all, as opposed to a refusal by the server; the
        // callback must still come.
        EXPECT_EQ(result->Error.Status, 0);
        client->WriteObject(GameServerWrite{"Save", "Grid", "old"});
        // Replaces the text queued just above, as only the newest text per object is worth
        // sending.
        client->WriteObject(GameServerWrite{"Save", "Grid", "written while down"});
        EXPECT_TRUE(client->HasPendingUpload("Save", "Grid"));
    }
    StartServer();
    auto client = MakeClient();
    // Checked before the login, so the entry can only have come from the pending file.
    EXPECT_TRUE(client->HasPendingUpload("Save", "Grid"));
    LoginClient(*client);
    ASSERT_TRUE(RunUntil(_scheduler, [&] { return client->PendingUploadCount() == 0; }));
    const auto read = ReadBack(*client, "Grid");
    EXPECT_EQ(read.Object->Value, "written while down");
    // Had "old" been sent too, the server would have counted it and stand at 2.
    EXPECT_EQ(read.Object->Revision, 1) << "only the newest text was sent";
}

TEST_P(GameServerClientTest, TheDevicesNewestTextGoesAboveANewerServerRevision)
{
    // Another install of the same account got further: the server holds revision 10.
    const Login other = LoginDevice("client-device-01");
    // Goes straight to the server through the harness, past the client, so the client made below
    // knows nothing of these revisions.
    for (int64_t revision = 1; revision <= 10; ++revision)
        ASSERT_EQ(Write(other.Bearer(), "Grid", "from elsewhere", revision).Status, 200);
    auto client = MakeClient();
    // The same device id as above, hence the same account and the same Grid object.
    LoginClient(*client);
    std::vector<Platform::GameServerUpload> uploads;
    auto connection = client->ObjectUploaded().Subscribe([&](const auto& u) { uploads.push_back(u); });
    // The client counts from its own knowledge, which is still empty, and so answers 1 although
    // the server is at 10.
    EXPECT_EQ(client->WriteObject(GameServerWrite{"Save", "Grid", "this device"}), 1);
    ASSERT_TRUE(RunUntil(_scheduler, [&] { return !uploads.empty(); }));
    EXPECT_TRUE(uploads[0].Accepted);
    // The write numbered 1 was raised above the server's revision: 10 + 1 = 11.
    EXPECT_EQ(uploads[0].Revision, 11);
    EXPECT_EQ(ReadBack(*client, "Grid").Object->Value, "this device");
    EXPECT_EQ(ReadBack(*client, "Grid").Object->Revision, 11) << "the next one after the other install's";
    // The client has taken over the acknowledged 11 and counts on from there; going on from its
    // first answer would give 2.
    EXPECT_EQ(client->WriteObject(GameServerWrite{"Save", "Grid", "next"}), 12);
}

TEST_P(GameServerClientTest, AWriteTheServerRefusesForGoodIsReportedAndDropped)
{
    auto client = MakeClient();
    LoginClient(*client);
    std::vector<Platform::GameServerUpload> uploads;
    auto connection = client->ObjectUploaded().Subscribe([&](const auto& u) { uploads.push_back(u); });
    client->WriteObject(GameServerWrite{"Save", "Bad/Key", "x"});
    ASSERT_TRUE(RunUntil(_scheduler, [&] { return !uploads.empty(); }));
    EXPECT_FALSE(uploads[0].Accepted);
    // A 400 would be the same on each retry, so the write must leave the queue and not block it.
    EXPECT_EQ(uploads[0].Error.Status, 400);
    EXPECT_EQ(client->PendingUploadCount(), 0u);
}

TEST_P(GameServerClientTest, AnalyticsLinesReachTheServerOnceEvenAcrossARestart)
{
    auto client = MakeClient();
    const Platform::GameServerSession session = LoginClient(*client);
    Platform::ManualClock gameClock;
    Merge::NullAnalyticsUploader none;
    const auto path = _folder / Merge::JsonLinesAnalytics::FileName;
    Merge::JsonLinesAnalytics file(path, "s1", gameClock, none, _log);
    // The number in each text makes the lines distinct, which the search for duplicates below
    // relies on.
    for (int i = 0; i < 7; ++i)
        file.Write("SceneGraph", "Open", "T" + std::to_string(i) + "_open");
    // Builds an uploader on the same analytics file and the same position file each time, so a
    // second call acts as a restart.
    auto start = [&]
    {
        return std::make_unique<Merge::GameServerAnalyticsUploader>(
            *client, _scheduler, _log, path, _folder / Merge::GameServerAnalyticsUploader::PositionFileName, 10, 100,
            Merge::GameServerAnalyticsUploader::DefaultMaxBatchBytes, 3);
    };
    auto uploader = start();
    ASSERT_TRUE(RunUntil(_scheduler, [&] { return uploader->BatchesTaken() == 3; }));
    // The new uploader is built before the assignment destroys the old one.
    uploader = start(); // a restart with nothing new sends nothing
    file.Write("SceneGraph", "Open", "after");
    uploader->Upload({}, nullptr);
    // The count belongs to the new uploader and begins at zero. One batch means that only the line
    // "after" went out; sending the earlier seven again would take more.
    ASSERT_TRUE(RunUntil(_scheduler, [&] { return uploader->BatchesTaken() == 1 && !uploader->Busy(); }));

    // The server holds the file's lines, each once, under this player only.
    const std::string dump = Dump();
    const std::string lines = Platform::Files::ReadAll(path).value_or("");
    size_t at = 0;
    // Walks the file newline by newline: for "a\nb\n" it takes "a" from 0 to 1, then "b" from 2 to
    // 3, then finds no more. Text after the last newline would not be looked at.
    for (size_t end = lines.find('\n'); end != std::string::npos; at = end + 1, end = lines.find('\n', at))
    {
        const std::string line = lines.substr(at, end - at);
        const size_t first = dump.find(line);
        EXPECT_NE(first, std::string::npos) << line;
        // Starts one past the first hit. If there was no hit, npos + 1 wraps to 0 and the search
        // again finds nothing, so a missing line is not also reported as doubled.
        EXPECT_EQ(dump.find(line, first + 1), std::string::npos) << "twice: " << line;
    }
    EXPECT_NE(dump.find(session.UserId + "|"), std::string::npos);
    // GoogleTest evaluates the streamed message only on failure, so front() is not called on an
    // empty list.
    EXPECT_TRUE(_log.Errors().empty()) << _log.Errors().front();
}

// Six tests on two backends give twelve runs, with BackendName supplying the suffix of each name.
INSTANTIATE_TEST_SUITE_P(Backends, GameServerClientTest,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres), BackendName);

// A server that answers with nonsense: the client reports errors and carries on.
TEST(GameServerClientHostileTest, NonsenseAnswersAreErrorsNotCrashes)
{
    // Status and body pairs: broken JSON, the wrong root type, fields of the wrong type, very deep
    // nesting, error statuses and a 9 MiB body. Each is served for the login, the read and the
    // write alike.
    const std::vector<std::pair<int, std::string>> answers = {
        {200, "not json"},
        {200, "[]"},
        {200, R"({"token":5})"},
        {200, R"({"token":"t","refresh_token":"r","user_id":7,"username":"u","refresh_expires_ms":1})"},
        {200, R"({"objects":"none"})"},
        {200, R"({"objects":[{"collection":"Save","key":"Grid","value":3,"revision":"x"}]})"},
        {200, std::string(100000, '[')},
        {500, R"({"error":"boom"})"},
        {418, ""},
        {200, std::string(9 * 1024 * 1024, ' ')},
    };
    for (const auto& [status, body] : answers)
    {
        SCOPED_TRACE(body.substr(0, 40));
        httplib::Server hostile;
        // The pattern matches any POST path. Status and body are captured by name with copies
        // because a structured binding could not be captured by a plain [&] before C++20.
        hostile.Post(".*",
                     [&, status = status, body = body](const httplib::Request&, httplib::Response& response)
                     {
                         response.status = status;
                         response.set_content(body, "application/json");
                     });
        // Binding comes before the thread starts, so the port is known and open when the client is
        // built.
        const int port = hostile.bind_to_any_port("127.0.0.1");
        std::thread serving([&] { hostile.listen_after_bind(); });
        // Waits up to about two seconds for the listener, since a stop() before it runs would have
        // nothing to stop.
        for (int i = 0; i < 2000 && !hostile.is_running(); ++i)
            std::this_thread::sleep_for(1ms);

        Platform::ManualClock clock;
        Platform::Scheduler scheduler(clock);
        Platform::CapturingLog log;
        Platform::GameServerSettings settings;
        settings.Url = "http://127.0.0.1:" + std::to_string(port);
        settings.ServerKey = TestServerKey;
        settings.RetryBaseMs = 5;
        settings.RetryMaxMs = 20;
        Platform::HttpGameServerClient client(scheduler, log, settings);
        std::optional<Platform::GameServerAuthResult> auth;
        client.AuthenticateDevice("client-device-01", true, [&](const auto& r) { auth = r; });
        ASSERT_TRUE(RunUntil(scheduler, [&] { return auth.has_value(); }));
        std::optional<Platform::GameServerReadResult> read;
        client.ReadObject("Save", "Grid", "", [&](const auto& r) { read = r; });
        ASSERT_TRUE(RunUntil(scheduler, [&] { return read.has_value(); }));
        // An answer may count as a success, but then it must not carry an object made from
        // nonsense.
        if (read->Ok)
        {
            EXPECT_FALSE(read->Object) << "nothing usable was answered";
        }
        // Left unanswered on purpose: the server stops right after, and the client is destroyed at
        // the end of the round with the write possibly still queued.
        client.WriteObject(GameServerWrite{"Save", "Grid", "x"});
        // The listening call blocks its thread until stop(), so joining first would hang.
        hostile.stop();
        serving.join();
    }
}

} // namespace
} // namespace Hearthly::Server::Testing
