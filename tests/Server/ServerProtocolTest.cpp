// The game server's protocol on a real server on 127.0.0.1, once per storage backend.
#include "ServerHarness.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <atomic>
#include <random>
#include <thread>
#include <vector>

namespace Hearthly::Server::Testing
{
namespace
{

using nlohmann::json;

// Drives the HTTP endpoints for login, storage and analytics through a running server and checks
// status codes, answer bodies and what the database holds afterwards. Many tests follow one
// pattern: log devices in, send requests through the fixture's helpers, and compare Dump(), the
// stored state as text, before and after a request that must be refused. Session lifetimes are
// tested by advancing _clock by hand, so their boundaries can be hit exactly. The racing logins
// and first writes give each thread its own reply slot and read the replies after joining.
class ServerProtocolTest : public ServerFixture
{
  protected:
    // Builds the usual batch body. update() lets members of extra replace or join the standard
    // two, which is how a test slips in another user's id.
    Reply SendAnalytics(const std::string& authorization, const std::string& batchId, const std::string& lines,
                        nlohmann::json extra = nlohmann::json::object())
    {
        nlohmann::json body{{"batch_id", batchId}, {"lines", lines}};
        body.update(extra);
        return Post("/v1/analytics/write", authorization, body.dump());
    }
};

// Runs each kind of credential through one read and one write. Asking for another account's object
// by user id answers 200 with nothing in it, just like a read of an object that does not exist.
TEST_P(ServerProtocolTest, WhoMayReadAndWriteWhat)
{
    // Logged in half a lifetime before the others, so that one clock gives both an expired session
    // and live ones. With a lifetime of 100, this session ends up 101 old and the later ones 51.
    const Login expiring = LoginDevice("device-cccc-0003");
    _clock.Advance(SessionTtlMs / 2);
    const Login a = LoginDevice("device-aaaa-0001");
    const Login b = LoginDevice("device-bbbb-0002");
    const Login gone = LoginDevice("device-dddd-0004");
    ASSERT_EQ(Post("/v1/auth/logout", gone.Bearer(), "{}").Status, 200);
    _clock.Advance(SessionTtlMs / 2 + 1); // the first session is now past its lifetime, the others not
    ASSERT_EQ(Write(a.Bearer(), "Grid", "a-grid", 1).Status, 200);
    ASSERT_EQ(Write(b.Bearer(), "Grid", "b-grid", 1).Status, 200);

    struct Case
    {
        const char* Name;
        std::string Authorization;
        std::string Owner; // user id asked for in the read; "" for the caller's own
        int ReadStatus;
        // What ReadValue makes of the answer: "" when it holds no object, "!" when the read itself
        // was refused.
        std::string ReadValue;
        int WriteStatus;
    };
    const std::vector<Case> cases = {
        {"owner A", a.Bearer(), "", 200, "a-grid", 200},
        {"owner B", b.Bearer(), "", 200, "b-grid", 200},
        {"A names itself", a.Bearer(), a.UserId, 200, "a-grid", 200},
        {"A asks for B's object", a.Bearer(), b.UserId, 200, "", 200},
        {"B asks for A's object", b.Bearer(), a.UserId, 200, "", 200},
        {"no token", "", "", 401, "!", 401},
        {"unknown token", "Bearer AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", "", 401, "!", 401},
        {"malformed token", "Bearer ' OR 1=1 --", "", 401, "!", 401},
        {"refresh token as session token", "Bearer " + a.Refresh, "", 401, "!", 401},
        {"server key instead of a token", BasicKey(), "", 401, "!", 401},
        {"expired token", expiring.Bearer(), "", 401, "!", 401},
        {"logged-out token", gone.Bearer(), "", 401, "!", 401},
    };
    // Each account's "Other" object takes the next revision with each write that lands.
    std::map<std::string, int64_t> revisions;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        const Reply read = Read(c.Authorization, "Grid", c.Owner);
        EXPECT_EQ(read.Status, c.ReadStatus);
        EXPECT_EQ(ReadValue(read), c.ReadValue);
        // A write always lands in the caller's own objects, so a refused one must change nothing.
        const std::string before = Dump();
        // Counts per account and not per row, since the rows share two accounts: A's three
        // accepted rows send 1, 2 and 3, B's two send 1 and 2. Refused rows send 1 and leave the
        // counters alone.
        int64_t& revision = revisions[c.Authorization == b.Bearer() ? "b" : "a"];
        const Reply write = Write(c.Authorization, "Other", "written", c.WriteStatus == 200 ? ++revision : 1);
        EXPECT_EQ(write.Status, c.WriteStatus);
        if (c.WriteStatus != 200)
        {
            EXPECT_EQ(Dump(), before);
        }
    }
    // Nobody's writes reached anybody else's objects.
    EXPECT_EQ(ReadValue(Read(a.Bearer(), "Grid")), "a-grid");
    EXPECT_EQ(ReadValue(Read(b.Bearer(), "Grid")), "b-grid");
    EXPECT_EQ(ReadValue(Read(b.Bearer(), "Other")), "written");
}

// Walks one account through the end of a session, a refresh, the refresh token's own end and a
// logout, moving the clock by hand to each boundary.
TEST_P(ServerProtocolTest, SessionsExpireAndRefreshOnTheServerClock)
{
    Login login = LoginDevice("device-expiry-01");
    // The lifetime excludes its last point: at SessionTtlMs - 1 the token still works, and one
    // step later, at exactly SessionTtlMs, it does not.
    _clock.Advance(SessionTtlMs - 1);
    EXPECT_EQ(Read(login.Bearer(), "Grid").Status, 200);
    _clock.Advance(1);
    EXPECT_EQ(Read(login.Bearer(), "Grid").Status, 401);

    EXPECT_EQ(Post("/v1/auth/refresh", "", json{{"refresh_token", login.Refresh}}.dump()).Status, 401)
        << "a refresh needs the server key";
    // The refusal above must not use the refresh token up, as the same one has to succeed here.
    const Reply refreshed =
        Post("/v1/auth/refresh", BasicKey(), json{{"refresh_token", login.Refresh}}.dump());
    ASSERT_EQ(refreshed.Status, 200) << refreshed.Body;
    EXPECT_EQ(refreshed.Body["user_id"], login.UserId);
    const Login next{refreshed.Body["token"], refreshed.Body["refresh_token"], login.UserId};
    EXPECT_EQ(Read(next.Bearer(), "Grid").Status, 200);
    EXPECT_EQ(Read(login.Bearer(), "Grid").Status, 401);
    EXPECT_EQ(Post("/v1/auth/refresh", BasicKey(), json{{"refresh_token", login.Refresh}}.dump()).Status, 401)
        << "a used refresh token is spent";

    // A refresh token's lifetime counts from its own issue. This one is used one step before its
    // end and yields a new one, which is then left for the full RefreshTtlMs and refused.
    _clock.Advance(RefreshTtlMs - 1);
    const Reply late = Post("/v1/auth/refresh", BasicKey(), json{{"refresh_token", next.Refresh}}.dump());
    ASSERT_EQ(late.Status, 200);
    _clock.Advance(RefreshTtlMs);
    EXPECT_EQ(Post("/v1/auth/refresh", BasicKey(), json{{"refresh_token", late.Body["refresh_token"]}}.dump())
                  .Status,
              401);

    // Logging in again gives the same account.
    EXPECT_EQ(LoginDevice("device-expiry-01").UserId, login.UserId);
    // Logging out ends the session at once.
    const Login fresh = LoginDevice("device-expiry-01");
    ASSERT_EQ(Post("/v1/auth/logout", fresh.Bearer(), "{}").Status, 200);
    EXPECT_EQ(Read(fresh.Bearer(), "Grid").Status, 401);
    // Even a second logout is refused, as the token no longer names a session.
    EXPECT_EQ(Post("/v1/auth/logout", fresh.Bearer(), "{}").Status, 401);
}

// Sends one unacceptable request per row and expects the row's status and an unchanged database.
TEST_P(ServerProtocolTest, BadRequestsGetA4xxAndChangeNothing)
{
    const Login login = LoginDevice("device-bad-000001");
    // Leaves Grid at revision 4, so that 3 is too old, 4 with another text conflicts, 5 would be
    // the next and 6 skips one.
    for (int64_t revision = 1; revision <= 4; ++revision)
        ASSERT_EQ(Write(login.Bearer(), "Grid", "kept", revision).Status, 200);
    // Makes a write request that is well formed except for the given changes: null removes a
    // member, anything else sets it. The default revision 9 would get 409 against the held 4, so a
    // 400 shows that the form of a request is checked before its revision.
    auto object = [](json changes)
    {
        json o{{"collection", "Save"}, {"key", "Grid"}, {"value", "new"}, {"revision", 9}};
        for (auto& [k, v] : changes.items())
        {
            if (v.is_null())
                o.erase(k);
            else
                o[k] = v;
        }
        return json{{"objects", {o}}}.dump();
    };
    const std::string bearer = login.Bearer();
    const std::string key = BasicKey();
    // The keys differ, so the request is too long but does not also name one object twice.
    json manyObjects = json::array();
    for (int i = 0; i < 17; ++i)
        manyObjects.push_back(
            {{"collection", "Save"}, {"key", "K" + std::to_string(i)}, {"value", "v"}, {"revision", 9}});
    const std::string many = json{{"objects", manyObjects}}.dump();
    struct Case
    {
        const char* Name;
        std::string Path;
        std::string Authorization;
        std::string Body;
        int Status;
    };
    // 400 stands for a body that breaks the rules, 401 for credentials, 404 for an unknown path or
    // device, 409 for a revision that does not fit the held one, and 413 for size. 2^53 is out of
    // range and gets 400, while 2^53 - 1 is a legal number and gets as far as the 409. The NUL row
    // passes the length 3, because the literal would otherwise end at the zero byte. The row for
    // an unknown device relies on the refused logins before it not having created
    // device-bad-000002.
    const std::vector<Case> cases = {
        {"not JSON", "/v1/storage/write", bearer, "{\"objects\":", 400},
        {"not an object", "/v1/storage/write", bearer, "[1,2]", 400},
        {"no objects", "/v1/storage/write", bearer, "{}", 400},
        {"empty objects", "/v1/storage/write", bearer, R"({"objects":[]})", 400},
        {"objects not objects", "/v1/storage/write", bearer, R"({"objects":[1]})", 400},
        {"too many objects", "/v1/storage/write", bearer, many, 400},
        {"empty collection", "/v1/storage/write", bearer, object({{"collection", ""}}), 400},
        {"collection with a slash", "/v1/storage/write", bearer, object({{"collection", "Save/x"}}), 400},
        {"key with SQL", "/v1/storage/write", bearer, object({{"key", "x'; DROP TABLE objects; --"}}), 400},
        {"key too long", "/v1/storage/write", bearer, object({{"key", std::string(129, 'k')}}), 400},
        {"no value", "/v1/storage/write", bearer, object({{"value", nullptr}}), 400},
        {"value not a text", "/v1/storage/write", bearer, object({{"value", 5}}), 400},
        {"value with NUL", "/v1/storage/write", bearer, object({{"value", std::string("a\0b", 3)}}), 400},
        {"value too large", "/v1/storage/write", bearer,
         object({{"value", std::string(1024 * 1024 + 1, 'v')}}), 413},
        {"no revision", "/v1/storage/write", bearer, object({{"revision", nullptr}}), 400},
        {"revision 0", "/v1/storage/write", bearer, object({{"revision", 0}}), 400},
        {"negative revision", "/v1/storage/write", bearer, object({{"revision", -3}}), 400},
        {"fractional revision", "/v1/storage/write", bearer, object({{"revision", 9.5}}), 400},
        {"revision as text", "/v1/storage/write", bearer, object({{"revision", "9"}}), 400},
        {"revision past 2^53", "/v1/storage/write", bearer, object({{"revision", 9007199254740992LL}}), 400},
        {"public read", "/v1/storage/write", bearer, object({{"permission_read", 2}}), 400},
        {"no write permission", "/v1/storage/write", bearer, object({{"permission_write", 0}}), 400},
        {"the same object twice", "/v1/storage/write", bearer,
         json{{"objects",
               {{{"collection", "Save"}, {"key", "Grid"}, {"value", "a"}, {"revision", 9}},
                {{"collection", "Save"}, {"key", "Grid"}, {"value", "b"}, {"revision", 10}}}}}
             .dump(),
         400},
        {"older revision", "/v1/storage/write", bearer, object({{"revision", 3}}), 409},
        {"same revision, other value", "/v1/storage/write", bearer, object({{"revision", 4}}), 409},
        {"a jump past the next revision", "/v1/storage/write", bearer, object({{"revision", 6}}), 409},
        {"a jump to the largest revision", "/v1/storage/write", bearer,
         object({{"revision", 9007199254740991LL}}), 409},
        {"a member twice", "/v1/storage/write", bearer,
         R"({"objects":[{"collection":"Save","key":"Grid","value":"a","value":"b","revision":5}]})", 400},
        {"objects twice", "/v1/storage/write", bearer,
         R"({"objects":[],"objects":[{"collection":"Save","key":"Grid","value":"a","revision":5}]})", 400},
        {"nested past the limit", "/v1/storage/write", bearer,
         R"({"objects":[{"collection":"Save","key":"Grid","value":"a","revision":5,"x":[[[[[[[[1]]]]]]]]}]})", 400},
        {"deep nesting", "/v1/storage/write", bearer, std::string(100000, '[') + std::string(100000, ']'),
         400},
        {"read: user id a number", "/v1/storage/read", bearer,
         R"({"objects":[{"collection":"Save","key":"Grid","user_id":7}]})", 400},
        {"read: bad key", "/v1/storage/read", bearer, R"({"objects":[{"collection":"Save","key":"../x"}]})",
         400},
        {"body too large", "/v1/storage/write", bearer, std::string(3 * 1024 * 1024, ' '), 413},
        {"unknown endpoint", "/v1/storage/delete", bearer, object({}), 404},
        {"login without server key", "/v1/auth/device", "",
         R"({"device_id":"device-bad-000002","create":true})", 401},
        {"login with a wrong server key", "/v1/auth/device", BasicKey("wrongkey1234"),
         R"({"device_id":"device-bad-000002","create":true})", 401},
        {"login with a garbled key", "/v1/auth/device", "Basic ###",
         R"({"device_id":"device-bad-000002","create":true})", 401},
        {"login: short device id", "/v1/auth/device", key, R"({"device_id":"short","create":true})", 400},
        {"login: device id with a control character", "/v1/auth/device", key,
         "{\"device_id\":\"device-bad\\u0001-02\",\"create\":true}", 400},
        {"login: create not a flag", "/v1/auth/device", key,
         R"({"device_id":"device-bad-000002","create":"yes"})", 400},
        {"login: unknown device without create", "/v1/auth/device", key,
         R"({"device_id":"device-bad-000002"})", 404},
        {"refresh: not a token", "/v1/auth/refresh", key, R"({"refresh_token":"a b"})", 400},
        {"refresh: unknown token", "/v1/auth/refresh", key, R"({"refresh_token":"abc"})", 401},
    };
    // Taken once for the whole list: no row may change anything, so each is compared with the same
    // state.
    const std::string before = Dump();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        const Reply reply = Post(c.Path, c.Authorization, c.Body);
        EXPECT_EQ(reply.Status, c.Status) << reply.Body;
        EXPECT_EQ(Dump(), before);
    }
    EXPECT_EQ(ReadValue(Read(bearer, "Grid")), "kept");
}

// Eight threads log the same new device in at once. Whichever gets there first creates the
// account; the others must come back with that same account and created set to false.
TEST_P(ServerProtocolTest, TwoFirstLoginsFromOneDeviceGiveOneAccount)
{
    constexpr int Logins = 8;
    // Sized up front, so each thread writes only its own element and needs no lock. The replies
    // are read after the joins.
    std::vector<Reply> replies(Logins);
    std::vector<std::thread> threads;
    for (int i = 0; i < Logins; ++i)
        threads.emplace_back(
            [&, i] {
                replies[i] =
                    Post("/v1/auth/device", BasicKey(), R"({"device_id":"device-twice-0001","create":true})");
            });
    for (std::thread& thread : threads)
        thread.join();
    int created = 0;
    for (const Reply& reply : replies)
    {
        ASSERT_EQ(reply.Status, 200) << reply.Body;
        EXPECT_EQ(reply.Body["user_id"], replies[0].Body["user_id"]);
        EXPECT_EQ(reply.Body["username"], replies[0].Body["username"]);
        created += reply.Body["created"].get<bool>() ? 1 : 0;
    }
    EXPECT_EQ(created, 1);
    const std::string dump = Dump();
    // The part of the dump before the first "--" line lists the accounts. With one row in it, the
    // first newline and the last are the same one.
    EXPECT_EQ(dump.substr(0, dump.find("--\n")).find('\n'), dump.substr(0, dump.find("--\n")).rfind('\n'))
        << "exactly one account row:\n"
        << dump;
    // Nothing about the device itself is stored in the clear.
    EXPECT_EQ(dump.find("device-twice-0001"), std::string::npos);
    // The session tokens handed out must not show up in the stored state either.
    for (const Reply& reply : replies)
        EXPECT_EQ(dump.find(reply.Body["token"].get<std::string>()), std::string::npos);
}

// Checks the revision rule step by step, then for two objects in one request, then with racing
// writers. In these steps a write is taken when its revision is the held one plus 1, or when it
// repeats the held revision with the same text.
TEST_P(ServerProtocolTest, RevisionsNeverGoBack)
{
    const Login login = LoginDevice("device-revs-00001");
    struct Step
    {
        int64_t Revision;
        const char* Value;
        int Status;
        int64_t Held; // the revision the server holds afterwards
    };
    // 2^53 - 1, the largest number that still counts as a revision; 2^53 is answered 400 in the
    // test of bad requests.
    constexpr int64_t Limit = 9007199254740991LL;
    // With nothing held, 5 is refused and 1 is taken. Sending 1 again passes with the same text
    // but not with another, and 3 is refused because it skips 2. Once 2 is taken, 1 is too old and
    // the two large jumps are refused, which leaves 3 as the next.
    const Step steps[] = {
        {5, "five", 409, 0},      {1, "one", 200, 1},  {1, "one", 200, 1}, // a repeat after a lost answer
        {1, "other", 409, 1},     {3, "three", 409, 1}, {2, "two", 200, 2}, {1, "one", 409, 2},
        {Limit, "locked", 409, 2}, {100, "hundred", 409, 2}, {3, "three", 200, 3},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.Revision);
        const Reply reply = Write(login.Bearer(), "Grid", step.Value, step.Revision);
        EXPECT_EQ(reply.Status, step.Status) << reply.Body;
        if (step.Status == 409)
        {
            EXPECT_EQ(reply.Body["conflicts"][0]["revision"], step.Held);
        }
        const Reply read = Read(login.Bearer(), "Grid");
        ASSERT_EQ(read.Status, 200);
        // With nothing held the read brings back no object, so there is no element 0 to look at.
        if (step.Held > 0)
        {
            EXPECT_EQ(read.Body["objects"][0]["revision"], step.Held);
        }
    }

    // Two objects in one request: one of them stale, so neither is written.
    const Reply both =
        Post("/v1/storage/write", login.Bearer(),
             json{{"objects",
                   {{{"collection", "Save"}, {"key", "PlayerInfo"}, {"value", "p"}, {"revision", 1}},
                    {{"collection", "Save"}, {"key", "Grid"}, {"value", "g"}, {"revision", 50}}}}}
                 .dump());
    // PlayerInfo at revision 1 would be accepted alone. The request is refused as a whole because
    // Grid is held at 3, and 50 would need it at 49.
    EXPECT_EQ(both.Status, 409);
    EXPECT_EQ(ReadValue(Read(login.Bearer(), "PlayerInfo")), "");

    // Writers racing, each sending the next revision it believes in: exactly one write per
    // revision is taken and a reader never sees one go back.
    constexpr int Writers = 6;
    constexpr int WritesEach = 15;
    std::vector<std::thread> threads;
    std::atomic<int> taken{0};
    for (int w = 0; w < Writers; ++w)
        threads.emplace_back(
            [&, w]
            {
                // Grid stands at 3 after the steps above, so 4 is the first revision worth trying.
                int64_t next = 4;
                for (int i = 0; i < WritesEach; ++i)
                {
                    // The text carries the writer's number. Were it the same for two writers, the
                    // second write of a revision would pass as a repeat, answer 200 and raise
                    // taken without raising the revision.
                    const Reply reply = Write(login.Bearer(), "Grid", "v" + std::to_string(next) + "-" +
                                                                          std::to_string(w), next);
                    if (reply.Status == 200)
                    {
                        ++taken;
                        ++next;
                    }
                    else
                    {
                        ASSERT_EQ(reply.Status, 409);
                        // The refusal names the revision held, so a writer that lost the race
                        // catches up in one step: with 7 held it tries 8 next.
                        next = reply.Body["conflicts"][0]["revision"].get<int64_t>() + 1;
                    }
                }
            });
    int64_t lastSeen = 0;
    // Reads on this thread while the writers may still be running. The same revision twice in a
    // row is fine, a lower one is not.
    for (int i = 0; i < 40; ++i)
    {
        const Reply read = Read(login.Bearer(), "Grid");
        ASSERT_EQ(read.Status, 200);
        const int64_t revision = read.Body["objects"][0]["revision"];
        EXPECT_GE(revision, lastSeen);
        lastSeen = revision;
    }
    for (std::thread& thread : threads)
        thread.join();
    const Reply final = Read(login.Bearer(), "Grid");
    // Grid began at 3 and each accepted write adds exactly 1, so with 20 taken it must end at 23.
    // A write that was answered 200 and then lost would break the sum.
    EXPECT_EQ(final.Body["objects"][0]["revision"], 3 + taken.load());
}

// Writes that reach the storage together may share a commit; each is still checked on its own.
TEST_P(ServerProtocolTest, WritesArrivingTogetherAreEachCheckedOnTheirOwn)
{
    constexpr int Accounts = 16;
    std::vector<Login> logins;
    for (int i = 0; i < Accounts; ++i)
    {
        logins.push_back(LoginDevice("device-together-" + std::to_string(100000 + i)));
        ASSERT_EQ(Write(logins.back().Bearer(), "Grid", "first", 1).Status, 200);
    }
    const Login gone = LoginDevice("device-together-gone1");
    ASSERT_EQ(Post("/v1/auth/logout", gone.Bearer(), "{}").Status, 200);
    // Even accounts write the next revision, odd ones a stale one; one more writes with a token
    // that was logged out.
    std::vector<Reply> replies(Accounts + 1);
    // A starting gate: each of the 17 threads counts itself down and then spins until the last one
    // has arrived, so that the writes set off nearly together.
    std::atomic<int> waiting{Accounts + 1};
    std::vector<std::thread> threads;
    for (int i = 0; i <= Accounts; ++i)
        threads.emplace_back(
            [&, i]
            {
                --waiting;
                while (waiting > 0)
                    std::this_thread::yield();
                // The accounts hold revision 1, so 2 is the next and is taken, while 5 does not
                // follow it and is refused. The extra index has to be singled out first, as logins
                // has no element 16.
                replies[i] = i == Accounts ? Write(gone.Bearer(), "Grid", "ghost", 1)
                                           : Write(logins[i].Bearer(), "Grid", "second", i % 2 == 0 ? 2 : 5);
            });
    for (std::thread& thread : threads)
        thread.join();
    for (int i = 0; i < Accounts; ++i)
    {
        SCOPED_TRACE(i);
        const Reply read = Read(logins[i].Bearer(), "Grid");
        ASSERT_EQ(read.Status, 200);
        if (i % 2 == 0)
        {
            EXPECT_EQ(replies[i].Status, 200) << replies[i].Body;
            // Shows that an answer belongs to the account that asked, even when several writes
            // were handled together.
            EXPECT_EQ(replies[i].Body["acks"][0]["user_id"], logins[i].UserId);
            EXPECT_EQ(read.Body["objects"][0]["revision"], 2);
            EXPECT_EQ(read.Body["objects"][0]["value"], "second");
        }
        else
        {
            EXPECT_EQ(replies[i].Status, 409) << replies[i].Body;
            EXPECT_EQ(replies[i].Body["conflicts"][0]["revision"], 1);
            EXPECT_EQ(read.Body["objects"][0]["revision"], 1);
            EXPECT_EQ(read.Body["objects"][0]["value"], "first");
        }
    }
    EXPECT_EQ(replies[Accounts].Status, 401) << replies[Accounts].Body;
    // Only the logged-out writer sends this text, so finding it anywhere would mean that its write
    // was stored.
    EXPECT_EQ(Dump().find("ghost"), std::string::npos);

    // A bad body is answered 401 for a token that names no session, 400 for a good one.
    EXPECT_EQ(Post("/v1/storage/write", gone.Bearer(), "{\"objects\":7}").Status, 401);
    EXPECT_EQ(Post("/v1/storage/write", logins[0].Bearer(), "{\"objects\":7}").Status, 400);
}

// Installs of one account making the same new object at once: exactly one first write is taken;
// the others are refused with its revision, or taken as repeats when they carry the same text.
TEST_P(ServerProtocolTest, FirstWritesOfANewObjectRacingTakeExactlyOne)
{
    // One account serves both races, so the writers compete for the same object. The key differs
    // per race, so each starts with nothing held.
    const Login login = LoginDevice("device-first-race1");
    struct Case
    {
        const char* Key;
        bool SameText;
    };
    // Distinct gives each writer its own text, so one gets 200 and seven get 409. Same sends one
    // text from all eight, so the first write creates the object and the other seven pass as
    // repeats, also answered 200.
    for (const Case& race : {Case{"Distinct", false}, Case{"Same", true}})
    {
        SCOPED_TRACE(race.Key);
        constexpr int Writers = 8;
        std::vector<Reply> replies(Writers);
        std::atomic<int> waiting{Writers};
        std::vector<std::thread> threads;
        for (int w = 0; w < Writers; ++w)
            threads.emplace_back(
                [&, w]
                {
                    --waiting;
                    while (waiting > 0)
                        std::this_thread::yield();
                    // Each writer takes the object for new and therefore sends revision 1.
                    replies[w] =
                        Write(login.Bearer(), race.Key, race.SameText ? "one" : "v" + std::to_string(w), 1);
                });
        for (std::thread& thread : threads)
            thread.join();
        int taken = 0;
        std::string winner;
        for (int w = 0; w < Writers; ++w)
        {
            if (replies[w].Status == 200)
            {
                ++taken;
                // In the Distinct race only one writer should get here, so this ends up as the
                // text that must be stored.
                winner = race.SameText ? "one" : "v" + std::to_string(w);
                continue;
            }
            EXPECT_EQ(replies[w].Status, 409) << replies[w].Body;
            EXPECT_EQ(replies[w].Body["conflicts"][0]["revision"], 1) << replies[w].Body;
        }
        EXPECT_EQ(taken, race.SameText ? Writers : 1);
        const Reply read = Read(login.Bearer(), race.Key);
        EXPECT_EQ(ReadValue(read), winner);
        // Repeats are answered 200 without moving the revision, so it is 1 even after eight
        // accepted writes.
        EXPECT_EQ(read.Body["objects"][0]["revision"], 1);
    }
}

// At the largest revision there is no next one to send, so the usual rule would leave the object
// closed to new text. A write at the limit itself with a different text is taken there, though the
// same thing at a lower revision is a conflict.
TEST_P(ServerProtocolTest, AnObjectLockedAtTheLargestRevisionTakesTheDevicesCopy)
{
    // Written before revisions had to be the next one: the object sits at the limit.
    const Login login = LoginDevice("device-limit-0001");
    constexpr int64_t Limit = 9007199254740991LL;
    ASSERT_EQ(Write(login.Bearer(), "Grid", "stuck", 1).Status, 200);
    // Nobody reaches the limit by writing...
    const Reply jump = Write(login.Bearer(), "Grid", "jump", Limit);
    EXPECT_EQ(jump.Status, 409);
    EXPECT_EQ(ReadValue(Read(login.Bearer(), "Grid")), "stuck");
    // ...but an object already there (an old database) is mended by the device's text.
    ASSERT_TRUE(ForceRevision(login.UserId, "Grid", Limit));
    const Reply mended = Write(login.Bearer(), "Grid", "device copy", Limit);
    EXPECT_EQ(mended.Status, 200) << mended.Body;
    EXPECT_EQ(ReadValue(Read(login.Bearer(), "Grid")), "device copy");
    // Only the text changes; the revision stays where it is, since it has no room to rise.
    EXPECT_EQ(Read(login.Bearer(), "Grid").Body["objects"][0]["revision"], Limit);
}

// Runs a second storage, handler and server beside the fixture's. Login and write go to the first
// server and the read goes to the second, so the read finds the text only if session and object
// both come from the shared database.
TEST_P(ServerProtocolTest, ServersSharingOneDatabaseKeepNothingOfTheirOwn)
{
    // A second server process on the same database (for SQLite: the same file).
    std::unique_ptr<IServerStorage> second;
    std::string error;
    if (GetParam() == Backend::Sqlite)
    {
        // What to open differs per backend, so each branch opens its own concrete type and then
        // hands it over as the common interface.
        auto storage = std::make_unique<SqliteServerStorage>();
        ASSERT_TRUE(storage->Open((_folder / "server.sqlite").string(), error)) << error;
        second = std::move(storage);
    }
    else
    {
        auto storage = std::make_unique<PostgresServerStorage>(4);
        ASSERT_TRUE(storage->Open(_postgresUri, error)) << error;
        second = std::move(storage);
    }
    RequestHandler handler(*second, _clock, HandlerSettings{TestServerKey, SessionTtlMs, RefreshTtlMs}, _log);
    // Declared after the storage and the handler, so it is destroyed before them, while what it
    // works with still exists.
    GameServer other(handler, LoopbackListen(4), _log);
    ASSERT_TRUE(other.Start(error)) << error;

    const Login login = LoginDevice("device-shared-001");
    ASSERT_EQ(Write(login.Bearer(), "Grid", "from-one", 1).Status, 200);
    httplib::Client client("127.0.0.1", other.Port());
    auto read = client.Post("/v1/storage/read", {{"Authorization", login.Bearer()}},
                            R"({"objects":[{"collection":"Save","key":"Grid"}]})", "application/json");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->status, 200);
    EXPECT_NE(read->body.find("from-one"), std::string::npos);
}

// A batch belongs to the session's user and is told apart by user and batch id together. The test
// stores one batch for each of two users under the same id, repeats one of them, and then tries
// credentials that must be refused.
TEST_P(ServerProtocolTest, AnalyticsBatchesAreKeptForTheCallerOnly)
{
    // Logged in early so that it alone runs past its lifetime, while the sessions opened after the
    // first advance stay within theirs.
    const Login expiring = LoginDevice("device-anl-exp-01");
    _clock.Advance(SessionTtlMs / 2);
    const Login a = LoginDevice("device-anl-aaaa-1");
    const Login b = LoginDevice("device-anl-bbbb-2");
    const Login gone = LoginDevice("device-anl-gone-3");
    ASSERT_EQ(Post("/v1/auth/logout", gone.Bearer(), "{}").Status, 200);
    _clock.Advance(SessionTtlMs / 2 + 1);

    // Each line ends with its own newline, the last one too, and the server reports this text as
    // two lines.
    const std::string linesA = R"({"seq":1,"type":"start"})" "\n" R"({"seq":2,"type":"task"})" "\n";
    const std::string linesB = R"({"seq":1,"type":"start","who":"b"})" "\n";
    const Reply first = SendAnalytics(a.Bearer(), "batch-1", linesA);
    ASSERT_EQ(first.Status, 200) << first.Body;
    EXPECT_EQ(first.Body["lines"], 2);
    EXPECT_EQ(first.Body["repeat"], false);
    // The same batch id from another user is that user's own batch, not a repeat of A's; naming
    // A in the body changes nothing about whose it is.
    const Reply other = SendAnalytics(b.Bearer(), "batch-1", linesB, json{{"user_id", a.UserId}});
    ASSERT_EQ(other.Status, 200) << other.Body;
    EXPECT_EQ(other.Body["repeat"], false);
    // A batch sent again after a lost answer is taken and not stored twice.
    const Reply again = SendAnalytics(a.Bearer(), "batch-1", linesA);
    ASSERT_EQ(again.Status, 200);
    // The status is still 200, so a sender that missed the first answer learns that the batch is
    // in; the flag only tells that it was there before.
    EXPECT_EQ(again.Body["repeat"], true);

    struct Case
    {
        const char* Name;
        std::string Authorization;
    };
    const std::vector<Case> refused = {
        {"no token", ""},
        {"unknown token", "Bearer AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"},
        {"malformed token", "Bearer ' OR 1=1 --"},
        {"refresh token as session token", "Bearer " + a.Refresh},
        {"server key instead of a token", BasicKey()},
        {"expired token", expiring.Bearer()},
        {"logged-out token", gone.Bearer()},
    };
    const std::string before = Dump();
    for (const Case& c : refused)
    {
        SCOPED_TRACE(c.Name);
        // No earlier request used this batch id, so an accepted one would add a row and show up in
        // the dump.
        EXPECT_EQ(SendAnalytics(c.Authorization, "batch-2", linesA).Status, 401);
        EXPECT_EQ(Dump(), before);
    }

    // Each batch is stored once, under the user who sent it.
    const std::string dump = Dump();
    // A row of the dump reads user id, batch id, line count and text. The text brings its own
    // final newline and the row adds another.
    EXPECT_NE(dump.find(a.UserId + "|batch-1|2|" + linesA + "\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find(b.UserId + "|batch-1|1|" + linesB + "\n"), std::string::npos) << dump;
    // Counts rows whoever owns them: A's and B's make 2, and a stored repeat would make 3.
    size_t batches = 0;
    for (size_t at = dump.find("|batch-1|"); at != std::string::npos; at = dump.find("|batch-1|", at + 1))
        ++batches;
    EXPECT_EQ(batches, 2u) << dump;
}

// Sends batches that break one rule or another under a valid session, so that the refusal is about
// the body and not about who sends it.
TEST_P(ServerProtocolTest, BadAnalyticsBatchesGetA4xxAndStoreNothing)
{
    const Login login = LoginDevice("device-anl-bad-01");
    const std::string bearer = login.Bearer();
    // Shows that the line used as the default below is acceptable, so a refusal comes from the
    // change made to the body. It also gives the dump a batch that must survive.
    ASSERT_EQ(SendAnalytics(bearer, "kept", "{\"seq\":1}\n").Status, 200);
    // Starts from a valid body; null removes a member and anything else replaces it.
    auto batch = [](json changes)
    {
        json body{{"batch_id", "b-1"}, {"lines", "{\"seq\":1}\n"}};
        for (auto& [k, v] : changes.items())
        {
            if (v.is_null())
                body.erase(k);
            else
                body[k] = v;
        }
        return body.dump();
    };
    std::string manyLines;
    // 1001 lines of 3 bytes come to about 3 KB, far below the size limit, so the number of lines
    // alone earns the 400.
    for (int i = 0; i < 1001; ++i)
        manyLines += "{}\n";
    // Just over the limit in total, every line valid.
    std::string oversized;
    // Stops at the first size above 262144 bytes. With lines this short that is also well over
    // 1000 lines, so the expected 413 shows that size is judged before the line count.
    while (oversized.size() <= 256 * 1024)
        oversized += R"({"seq":1,"text":"................................................................"})" "\n";
    struct Case
    {
        const char* Name;
        std::string Body;
        int Status;
    };
    // The lines must be a text of JSON objects, each ended by a newline, which rules out an array,
    // an empty line and an unfinished last line. The NUL row counts 9 bytes: 7 for the object, the
    // zero byte and the newline. Two rows expect 413: a batch over its own limit, and a 3 MiB body
    // over the limit for a whole request.
    const std::vector<Case> cases = {
        {"not JSON", "{\"lines\":", 400},
        {"not an object", "[1]", 400},
        {"no batch id", batch({{"batch_id", nullptr}}), 400},
        {"batch id not a text", batch({{"batch_id", 7}}), 400},
        {"batch id with SQL", batch({{"batch_id", "x'); DROP TABLE analytics_batches; --"}}), 400},
        {"batch id too long", batch({{"batch_id", std::string(129, 'b')}}), 400},
        {"no lines", batch({{"lines", nullptr}}), 400},
        {"lines not a text", batch({{"lines", json::array({"{}"})}}), 400},
        {"empty lines", batch({{"lines", ""}}), 400},
        {"last line not ended", batch({{"lines", "{\"seq\":1}"}}), 400},
        {"a line not JSON", batch({{"lines", "{\"seq\":1}\n{\"seq\":\n"}}), 400},
        {"a line not an object", batch({{"lines", "{\"seq\":1}\n[1,2]\n"}}), 400},
        {"an empty line", batch({{"lines", "{\"seq\":1}\n\n"}}), 400},
        {"a line nested too deep", batch({{"lines", std::string(20, '[') + std::string(20, ']') + "\n"}}), 400},
        {"a NUL", batch({{"lines", std::string("{\"a\":1}\0\n", 9)}}), 400},
        {"too many lines", batch({{"lines", manyLines}}), 400},
        {"batch too large", batch({{"lines", oversized}}), 413},
        {"body too large for any request", std::string(3 * 1024 * 1024, ' '), 413},
    };
    const std::string before = Dump();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        const Reply reply = Post("/v1/analytics/write", bearer, c.Body);
        EXPECT_EQ(reply.Status, c.Status) << reply.Body;
        EXPECT_EQ(Dump(), before);
    }
    // Uses a plain client to send a GET. The path is known, so the wrong method gives 405, where
    // an unknown path gives 404.
    httplib::Client client("127.0.0.1", _server->Port());
    auto get = client.Get("/v1/analytics/write", {{"Authorization", bearer}});
    ASSERT_TRUE(get);
    EXPECT_EQ(get->status, 405);
}

// Runs each test above once on SQLite and once on PostgreSQL, with BackendName supplying the last
// part of the test's name.
INSTANTIATE_TEST_SUITE_P(Backends, ServerProtocolTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         BackendName);

} // namespace
} // namespace Hearthly::Server::Testing
