/*
 * Plays whole conversations between the loop client and a scripted server, with no network and no
 * real waiting. Client calls put work on the scheduler, RunDue lets it reach the transport, and
 * the transport holds each request until the test answers it, which runs the scheduler again so
 * that any follow-up request is already queued. Time moves only when a test advances the manual
 * clock, so retry waits can be checked to the millisecond. Clients in one test share a pending
 * file in the fixture's folder, which is how a later client finds the uploads of an earlier one.
 */
#include "Platform/GameServer/LoopGameServerClient.h"
#include "Platform/CapturingLog.h"
#include "Platform/Json.h"
#include "Platform/ManualClock.h"
#include "Platform/Scheduler.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace Hearthly::Platform
{
namespace
{

namespace fs = std::filesystem;

// Requests wait until the test answers them; the answer reaches the client on a later turn.
class ScriptedTransport final : public IHttpTransport
{
  public:
    struct Request
    {
        std::string Path;
        std::string Authorization;
        nlohmann::json Body;
        std::function<void(HttpReply)> Done;
    };

    explicit ScriptedTransport(Scheduler& scheduler) : _scheduler(scheduler) {}

    // Only records the request. The body is parsed at once, so a client sending something that is
    // not JSON fails here with an exception.
    void Post(const std::string& path, const std::string& authorization, const std::string& body,
              std::function<void(HttpReply)> done) override
    {
        Requests.push_back({path, authorization, nlohmann::json::parse(body), std::move(done)});
    }

    // Answers the oldest request.
    Request Answer(int status, const nlohmann::json& body = nlohmann::json::object())
    {
        EXPECT_FALSE(Requests.empty());
        Request request = std::move(Requests.front());
        Requests.pop_front();
        // The callback is posted and not called directly, so the client gets its answer from the
        // scheduler, outside its own call to Post. It is copied into the task because the request
        // itself is returned for the test to inspect.
        _scheduler.Post([done = request.Done, status, text = body.dump()] { done({status, text}); });
        _scheduler.RunDue();
        return request;
    }

    // Oldest first. Tests read the front to look at a request without answering it.
    std::deque<Request> Requests;

  private:
    Scheduler& _scheduler;
};

// The refresh token is made from the token, so a later refresh request shows which login it stems
// from: "t1" gives "r-t1".
nlohmann::json Login(const std::string& token)
{
    return {{"token", token}, {"refresh_token", "r-" + token}, {"user_id", "u1"}, {"username", "u1"},
            {"refresh_expires_ms", 1000}, {"created", true}};
}

class LoopGameServerClientTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "hearthly-loop-client-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        _folder = pattern;
    }
    void TearDown() override { fs::remove_all(_folder); }

    // Every client gets the same pending file and the same retry range, 1000 ms growing to at most
    // 8000. The checks on waiting times depend on that base.
    std::unique_ptr<LoopGameServerClient> MakeClient()
    {
        GameServerSettings settings;
        settings.ServerKey = "key";
        settings.PendingFile = _folder / "server-uploads.json";
        settings.RetryBaseMs = 1000;
        settings.RetryMaxMs = 8000;
        return std::make_unique<LoopGameServerClient>(scheduler, log, transport, settings);
    }

    void LogIn(LoopGameServerClient& client, const std::string& token = "t1")
    {
        client.AuthenticateDevice("device", true, nullptr);
        scheduler.RunDue();
        // Expects the login to be the only request waiting, so call this before anything else is
        // outstanding. Uploads queued earlier do not get in the way, as they are held back until
        // there is a session.
        ASSERT_EQ(transport.Requests.size(), 1u);
        EXPECT_EQ(transport.Requests.front().Path, "/v1/auth/device");
        EXPECT_EQ(transport.Requests.front().Authorization, "Basic a2V5Og=="); // "key:"
        transport.Answer(200, Login(token));
        ASSERT_TRUE(client.Session());
    }

    // The order matters: the scheduler refers to the clock and the transport to the scheduler, so
    // each must be built after, and destroyed before, what it refers to. Clients are locals of the
    // tests and go before all of them.
    ManualClock clock;
    Scheduler scheduler{clock};
    CapturingLog log;
    ScriptedTransport transport{scheduler};
    fs::path _folder;
};

TEST_F(LoopGameServerClientTest, SendsOnlyTheNewestTextAtTheServersNextRevision)
{
    auto client = MakeClient();
    std::vector<GameServerUpload> uploads;
    auto connection = client->ObjectUploaded().Subscribe([&](const GameServerUpload& u) { uploads.push_back(u); });
    client->WriteObject({"Save", "Grid", "one"});
    const int64_t newest = client->WriteObject({"Save", "Grid", "two"});
    scheduler.RunDue();
    EXPECT_TRUE(transport.Requests.empty()) << "nothing goes out without a login";
    LogIn(*client);
    scheduler.RunDue();
    ASSERT_EQ(transport.Requests.size(), 1u);
    const auto write = transport.Answer(200);
    EXPECT_EQ(write.Path, "/v1/storage/write");
    EXPECT_EQ(write.Authorization, "Bearer t1");
    EXPECT_EQ(write.Body["objects"][0]["value"], "two");
    // Two numberings meet here. The server's revision starts at 1 for an object the client knows
    // nothing about, while the upload event below carries the number WriteObject returned for the
    // newest text.
    EXPECT_EQ(write.Body["objects"][0]["revision"], 1);
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_TRUE(uploads[0].Accepted);
    EXPECT_EQ(uploads[0].Revision, newest);
    EXPECT_FALSE(client->HasPendingUpload("Save", "Grid"));
}

TEST_F(LoopGameServerClientTest, PendingUploadsOutliveTheClient)
{
    // This client is a temporary and is gone at the end of the statement, so the text can reach
    // the next client only through the pending file.
    MakeClient()->WriteObject({"Save", "Grid", "kept"});
    scheduler.RunDue();
    auto client = MakeClient();
    EXPECT_TRUE(client->HasPendingUpload("Save", "Grid"));
    LogIn(*client);
    scheduler.RunDue();
    ASSERT_EQ(transport.Requests.size(), 1u);
    EXPECT_EQ(transport.Answer(200).Body["objects"][0]["value"], "kept");
    // A third client reads the file afresh; the count of the second would only show what it holds
    // in memory.
    EXPECT_EQ(MakeClient()->PendingUploadCount(), 0u) << "the taken upload leaves the file too";
}

// A pending file that can not be read is kept aside, never overwritten, and the client starts
// without it; a write a crash cut off leaves a temporary file, which goes.
TEST_F(LoopGameServerClientTest, AnUnreadablePendingFileIsKeptAsideAndACrashsTemporaryGoes)
{
    {
        // Both streams are temporaries, closed at the end of their statements, so the contents are
        // on disk before the client is made.
        std::ofstream(_folder / "server-uploads.json") << "{not json";
        std::ofstream(_folder / ".server-uploads.json.tmp-12-0-x") << "{";
    }
    auto client = MakeClient();
    EXPECT_EQ(client->PendingUploadCount(), 0u);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(_folder))
        names.push_back(entry.path().filename().string());
    ASSERT_EQ(names.size(), 1u) << "only the kept copy: " << names.size();
    // Only the start of the name is compared, since what follows "broken-" is not fixed by the
    // test.
    EXPECT_TRUE(names[0].starts_with("server-uploads.json.broken-")) << names[0];
    std::ifstream kept(_folder / names[0]);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "{not json");
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("Unreadable pending uploads kept aside"), std::string::npos) << log.Errors()[0];
}

TEST_F(LoopGameServerClientTest, AnExpiredSessionIsRefreshedAndThenLoggedInAgain)
{
    auto client = MakeClient();
    LogIn(*client);
    std::optional<GameServerReadResult> read;
    client->ReadObject("Save", "Grid", "u1", [&](const GameServerReadResult& r) { read = r; });
    scheduler.RunDue();
    // The 401 on the read makes the client send a refresh, which the next line answers. The read
    // then goes out again by itself with the new token, and its callback runs only after that
    // second answer.
    transport.Answer(401);
    const auto refresh = transport.Answer(200, Login("t2"));
    EXPECT_EQ(refresh.Path, "/v1/auth/refresh");
    EXPECT_EQ(refresh.Body["refresh_token"], "r-t1");
    ASSERT_EQ(transport.Requests.size(), 1u);
    EXPECT_EQ(transport.Requests.front().Authorization, "Bearer t2");
    transport.Answer(200, {{"objects", {{{"collection", "Save"}, {"key", "Grid"}, {"value", "v"}, {"revision", 4}}}}});
    ASSERT_TRUE(read && read->Ok && read->Object);
    EXPECT_EQ(read->Object->Revision, 4);

    // A refused refresh falls back to the device login; the write then goes above the read revision.
    client->WriteObject({"Save", "Grid", "w"});
    scheduler.RunDue();
    // The test does not call AuthenticateDevice again: after both refusals the client repeats the
    // device login on its own and then resends the write. The read above returned revision 4, so
    // the write goes out as 5.
    transport.Answer(401);
    transport.Answer(401); // the refresh
    const auto again = transport.Answer(200, Login("t3"));
    EXPECT_EQ(again.Path, "/v1/auth/device");
    ASSERT_EQ(transport.Requests.size(), 1u);
    EXPECT_EQ(transport.Requests.front().Authorization, "Bearer t3");
    EXPECT_EQ(transport.Requests.front().Body["objects"][0]["revision"], 5);
}

TEST_F(LoopGameServerClientTest, RefusalsWaitAJitteredBackOffAndAConflictMovesAboveTheServer)
{
    auto client = MakeClient();
    LogIn(*client);
    client->WriteObject({"Save", "Grid", "mine"});
    scheduler.RunDue();
    // The server says it holds revision 7, so the retry must use 8; sending the same revision
    // again would only conflict again.
    transport.Answer(409, {{"conflicts", {{{"collection", "Save"}, {"key", "Grid"}, {"revision", 7}}}}});
    scheduler.RunDue();
    EXPECT_TRUE(transport.Requests.empty()) << "a conflict waits like any refusal";
    // The random part puts the first wait between half the base and the whole of it, 500 to 1000
    // ms. At 499 nothing may have gone out; at 499 + 501 = 1000 the retry must have.
    scheduler.AdvanceBy(499);
    EXPECT_TRUE(transport.Requests.empty()) << "the first wait is at least half the base";
    scheduler.AdvanceBy(501);
    ASSERT_EQ(transport.Requests.size(), 1u);
    EXPECT_EQ(transport.Requests.front().Body["objects"][0]["revision"], 8);

    // A server down: the waits grow (second at least 1000 ms), then the upload goes through.
    transport.Answer(503);
    // The second wait has doubled to a range of 1000 to 2000 ms, so the same two-step check uses
    // 999 and then 1001.
    scheduler.AdvanceBy(999);
    EXPECT_TRUE(transport.Requests.empty());
    scheduler.AdvanceBy(1001);
    ASSERT_EQ(transport.Requests.size(), 1u);
    transport.Answer(200);
    EXPECT_EQ(client->PendingUploadCount(), 0u);

    // Refused for good: dropped and said, not retried.
    std::vector<GameServerUpload> uploads;
    auto connection = client->ObjectUploaded().Subscribe([&](const GameServerUpload& u) { uploads.push_back(u); });
    client->WriteObject({"Save", "Huge", "x"});
    scheduler.RunDue();
    // A 413 will not change by trying again, so the upload ends here: subscribers are told it was
    // not accepted and the object is no longer pending.
    transport.Answer(413, {{"error", "too large"}});
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_FALSE(uploads[0].Accepted);
    EXPECT_EQ(uploads[0].Error.Status, 413);
    EXPECT_EQ(client->PendingUploadCount(), 0u);
}

TEST_F(LoopGameServerClientTest, AnswersAfterTheClientIsGoneAreDropped)
{
    auto client = MakeClient();
    bool answered = false;
    client->AuthenticateDevice("device", true, [&](const GameServerAuthResult&) { answered = true; });
    scheduler.RunDue();
    // The transport still holds the callback of the login request. Answering it now runs that
    // callback with the client destroyed, and it must neither touch the client nor call the test's
    // own callback.
    client.reset();
    transport.Answer(200, Login("t1"));
    EXPECT_FALSE(answered);
}

} // namespace
} // namespace Hearthly::Platform
