/*
 * Runs the in-memory game server client through a login, an offline spell and a failing login.
 * Answers are queued on the scheduler, so each step needs RunDue before its callback has run.
 * Writes wait while the client is offline and go up once it is online again.
 */
#include "Platform/GameServer/FakeGameServerClient.h"
#include "Platform/ManualClock.h"
#include "Platform/Scheduler.h"

#include <gtest/gtest.h>

namespace Hearthly::Platform
{
namespace
{

TEST(FakeGameServerClientTest, AnswersOnALaterTurnAndUploadsWhileOnline)
{
    ManualClock clock;
    Scheduler scheduler(clock);
    FakeGameServerClient client(scheduler);
    std::optional<GameServerAuthResult> login;
    client.AuthenticateDevice("device-1", true, [&](const GameServerAuthResult& r) { login = r; });
    // The callback must not run inside the call itself; callers may rely on finishing their own
    // work first.
    EXPECT_FALSE(login);
    scheduler.RunDue();
    ASSERT_TRUE(login && login->Session);
    EXPECT_TRUE(login->Session->Created);
    const std::string user = login->Session->UserId;

    std::vector<GameServerUpload> uploads;
    auto connection = client.ObjectUploaded().Subscribe([&](const GameServerUpload& u) { uploads.push_back(u); });
    client.SetOnline(false);
    client.WriteObject({"Save", "Grid", "one"});
    client.WriteObject({"Save", "Grid", "two"});
    scheduler.RunDue();
    EXPECT_TRUE(client.HasPendingUpload("Save", "Grid"));
    client.SetOnline(true);
    scheduler.RunDue();
    ASSERT_EQ(uploads.size(), 1u);
    // Both writes took a revision, 1 and 2, but only the newer text was uploaded, so one upload
    // arrives with revision 2.
    EXPECT_EQ(uploads[0].Revision, 2);
    EXPECT_EQ(client.ServerObject(user, "Save", "Grid")->Value, "two");

    std::optional<GameServerReadResult> read;
    client.ReadObject("Save", "Grid", user, [&](const GameServerReadResult& r) { read = r; });
    scheduler.RunDue();
    ASSERT_TRUE(read && read->Ok && read->Object);
    EXPECT_EQ(read->Object->Value, "two");

    client.SetLoginError(GameServerError{0, "down"});
    std::optional<GameServerAuthResult> failed;
    client.AuthenticateDevice("device-1", true, [&](const GameServerAuthResult& r) { failed = r; });
    scheduler.RunDue();
    ASSERT_TRUE(failed);
    EXPECT_FALSE(failed->Session);
    EXPECT_EQ(failed->Error.Status, 0);
}

} // namespace
} // namespace Hearthly::Platform
