/*
 * Checks the bridge from callback-style server calls to coroutines. The fixture's coroutine logs
 * in and then reads an object, each wait racing an answer against a time limit on the scheduler.
 * The manual clock makes that race exact, and destroying the task must detach it from answers
 * still under way.
 */
#include "Platform/GameServer/GameServerAwaiter.h"
#include "Platform/GameServer/FakeGameServerClient.h"
#include "Platform/ManualClock.h"
#include "Platform/Task.h"

#include <gtest/gtest.h>

namespace Hearthly::Platform
{
namespace
{

class GameServerAwaiterTest : public ::testing::Test
{
  protected:
    Task<void> LoginAndRead(int64_t timeoutMs)
    {
        const auto login = co_await AwaitAuthenticateDevice(_client, _scheduler, "device-1", true, timeoutMs);
        _loggedIn = login.Session.has_value();
        _read = co_await AwaitReadObject(_client, _scheduler, "Save", "Grid", "", timeoutMs);
    }

    // The declaration order matters: the scheduler is built on the clock and the client on the
    // scheduler, and destruction runs the other way round.
    ManualClock _clock;
    Scheduler _scheduler{_clock};
    FakeGameServerClient _client{_scheduler};
    bool _loggedIn = false;
    std::optional<GameServerReadResult> _read;
};

TEST_F(GameServerAwaiterTest, ResumesWithTheAnswerOnTheRunLoop)
{
    _client.SetServerObject({"Save", "Grid", "user-1", "{\"grid\":[]}", 4});
    Task<void> task = LoginAndRead(1000);
    EXPECT_FALSE(_loggedIn);
    _scheduler.RunDue();
    // The read starts only after the login has resumed the coroutine, so its answer gets a turn of
    // its own.
    _scheduler.RunDue();
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_TRUE(_loggedIn);
    ASSERT_TRUE(_read && _read->Ok && _read->Object);
    EXPECT_EQ(_read->Object->Revision, 4);
    EXPECT_EQ(_scheduler.PendingCount(), 0u) << "the time limits were cancelled";
}

TEST_F(GameServerAwaiterTest, EndsAtTheTimeLimitWhenNoAnswerComes)
{
    // A client whose answer never comes.
    std::optional<GameServerReadResult> result;
    const GameServerReadResult late{false, std::nullopt, {0, "late"}};
    auto wait = [&]() -> Task<void>
    {
        // (g++ 12 destroys aggregate temporaries inside a co_await operand twice: keep them outside.)
        GameServerAwaiter<GameServerReadResult> awaiter([](auto) {}, _scheduler, 500, late);
        result = co_await awaiter;
    };
    // The captures live in the closure, not in the coroutine frame, so wait has to outlive the
    // task.
    Task<void> task = wait();
    _scheduler.AdvanceBy(499);
    EXPECT_FALSE(result);
    _scheduler.AdvanceBy(1);
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->Ok);
    EXPECT_EQ(result->Error.Message, "late");
}

TEST_F(GameServerAwaiterTest, AnAnswerAfterTheAwaitingTaskIsGoneIsDropped)
{
    {
        Task<void> task = LoginAndRead(0);
    }
    _scheduler.RunDue(); // the answer arrives for a coroutine that no longer exists
    // The fixture outlives the task, so a wrong resume would show here as a set flag.
    EXPECT_FALSE(_loggedIn);
}

} // namespace
} // namespace Hearthly::Platform
