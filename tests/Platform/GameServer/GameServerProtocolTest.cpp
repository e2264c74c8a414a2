/*
 * Feeds canned HTTP replies to the protocol functions, which turn a status and a body into a typed
 * result without any network. The login and refresh functions also change the tokens passed to
 * them, so those tests check the tokens together with the result. Replies with status 200 but the
 * wrong content appear throughout, because a good status alone must not make an answer count.
 */
#include "Platform/GameServer/GameServerProtocol.h"

#include <gtest/gtest.h>

#include <string>

namespace Hearthly::Platform
{
namespace
{

using Tokens = GameServerProtocol::Tokens;

const std::string GoodLogin = R"({"token":"t","refresh_token":"r","user_id":"u","username":"n",)"
                              R"("refresh_expires_ms":5,"created":true})";

// A login answer is taken whole or not at all: the tokens change only with a whole session.
TEST(GameServerProtocolTest, ALoginIsTakenWholeOrNotAtAll)
{
    // The old values differ from the ones in the answer, so the checks show that both tokens were
    // replaced.
    Tokens tokens{"old", "old-r"};
    const GameServerAuthResult good = GameServerProtocol::AuthenticateAnswer({200, GoodLogin}, tokens);
    ASSERT_TRUE(good.Session);
    EXPECT_EQ(good.Session->UserId, "u");
    EXPECT_TRUE(good.Session->Created);
    EXPECT_EQ(good.Session->RefreshExpiresUnixMs, 5);
    EXPECT_EQ(tokens.Token, "t");
    EXPECT_EQ(tokens.Refresh, "r");

    struct Case
    {
        HttpReply Reply;
        std::string Error;
    };
    // Status 0 stands for a request that got no HTTP answer, with the body as the reason if there
    // is one. A JSON error text is quoted after the status, and any other error body leaves only
    // the status. The last two cases are well-formed JSON with status 200, but one lacks the
    // expiry and the other has a number as its token.
    for (const Case& c : {
             Case{{0, ""}, "no answer from the game server"},
             Case{{0, "timeout"}, "no answer from the game server: timeout"},
             Case{{401, R"({"error":"bad key"})"}, "game server: 401 bad key"},
             Case{{500, "<html>"}, "game server: HTTP 500"},
             Case{{200, "not json"}, "game server: unreadable login answer"},
             Case{{200, "[]"}, "game server: unreadable login answer"},
             Case{{200, R"({"token":"t","refresh_token":"r","user_id":"u","username":"n"})"},
                  "game server: unreadable login answer"},
             Case{{200, R"({"token":1,"refresh_token":"r","user_id":"u","username":"n","refresh_expires_ms":5})"},
                  "game server: unreadable login answer"},
         })
    {
        SCOPED_TRACE(c.Reply.Body);
        Tokens kept{"old", "old-r"};
        const GameServerAuthResult result = GameServerProtocol::AuthenticateAnswer(c.Reply, kept);
        EXPECT_FALSE(result.Session);
        EXPECT_EQ(result.Error.Status, c.Reply.Status);
        EXPECT_EQ(result.Error.Message, c.Error);
        EXPECT_EQ(kept.Token, "old");
    }
}

// A refused refresh clears the tokens, so the next request logs in again.
TEST(GameServerProtocolTest, ARefusedRefreshClearsTheTokens)
{
    Tokens tokens{"t", "r"};
    // The value returned is the new expiry time, and the tokens are replaced in the same call.
    EXPECT_EQ(GameServerProtocol::RefreshAnswer({200, R"({"token":"t2","refresh_token":"r2","refresh_expires_ms":9})"},
                                                tokens),
              9);
    EXPECT_EQ(tokens.Token, "t2");
    // A 200 answer with fields missing or with a body that does not parse is treated like a 401:
    // keeping the old pair would leave tokens the server may have already replaced.
    for (const HttpReply& reply : {HttpReply{401, ""}, HttpReply{200, R"({"token":"t3"})"}, HttpReply{200, "]"}})
    {
        Tokens cleared{"t", "r"};
        EXPECT_FALSE(GameServerProtocol::RefreshAnswer(reply, cleared)) << reply.Body;
        EXPECT_TRUE(cleared.Token.empty() && cleared.Refresh.empty()) << reply.Body;
    }
}

// Only the object asked for is read; an answer of another shape is an error, not an empty read.
TEST(GameServerProtocolTest, AReadTakesOnlyTheObjectAskedFor)
{
    // The match comes last, behind an entry that is not an object and one from the same collection
    // with another key; both must be skipped without failing the whole answer.
    const auto read = GameServerProtocol::ReadAnswer(
        {200, R"({"objects":[7,{"collection":"Save","key":"Other","value":"x","revision":1},)"
              R"({"collection":"Save","key":"Grid","value":"board","revision":4,"user_id":"u"}]})"},
        "Save", "Grid");
    ASSERT_TRUE(read.Ok);
    ASSERT_TRUE(read.Object);
    EXPECT_EQ(read.Object->Value, "board");
    EXPECT_EQ(read.Object->Revision, 4);
    EXPECT_EQ(read.Object->UserId, "u");

    // Ok without an Object means the server answered and holds nothing, which a caller must be
    // able to tell from a failed read.
    const auto none = GameServerProtocol::ReadAnswer({200, R"({"objects":[]})"}, "Save", "Grid");
    EXPECT_TRUE(none.Ok);
    EXPECT_FALSE(none.Object);
    // An object without its value or revision is not one.
    const auto partial = GameServerProtocol::ReadAnswer({200, R"({"objects":[{"collection":"Save","key":"Grid"}]})"},
                                                        "Save", "Grid");
    EXPECT_TRUE(partial.Ok);
    EXPECT_FALSE(partial.Object);
    // No JSON at all, "objects" that is not a list, and a top level that is not an object.
    for (const char* body : {"", R"({"objects":{}})", "[]"})
    {
        const auto bad = GameServerProtocol::ReadAnswer({200, body}, "Save", "Grid");
        EXPECT_FALSE(bad.Ok) << body;
        EXPECT_EQ(bad.Error.Message, "game server: unreadable answer") << body;
    }
}

// A conflict names the revision the server holds: the largest one it lists, never a negative one.
TEST(GameServerProtocolTest, AConflictGivesTheLargestRevisionHeld)
{
    // The "9" is a string and does not count, or it would beat the 8; the negative entry is passed
    // over as well.
    EXPECT_EQ(GameServerProtocol::HeldRevision(
                  {409, R"({"conflicts":[{"revision":3},{"revision":-5},{"revision":8},{"revision":"9"}]})"}),
              8);
    // With no usable revision the result is empty, so a caller can not mistake -1 for a revision
    // to build on.
    EXPECT_FALSE(GameServerProtocol::HeldRevision({409, R"({"conflicts":[{"revision":-1}]})"}));
    EXPECT_FALSE(GameServerProtocol::HeldRevision({409, "nonsense"}));
}

} // namespace
} // namespace Hearthly::Platform
