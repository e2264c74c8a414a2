/*
 * Checks that a scope owns the coroutines spawned into it: destroying or clearing it destroys them
 * where they are suspended, and finished ones are dropped. Time comes from a scheduler on a manual
 * clock, and counters passed by reference show what ran.
 */
#include "Platform/Async.h"
#include "Platform/CapturingLog.h"
#include "Platform/ManualClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using namespace Hearthly::Platform;

namespace
{

// Counts destruction so tests can see that a torn-down loop released its state.
struct Tracker
{
    int* Destroyed;
    ~Tracker() { ++*Destroyed; }
};

class Owner
{
public:
    Owner(Scheduler& loop, int& ticks, int& destroyed) : _loop(loop), _ticks(ticks), _destroyed(destroyed)
    {
        _scope.Spawn(Loop());
    }

private:
    Task<void> Loop()
    {
        // Lives in the coroutine frame. The loop never ends by itself, so this is destroyed when
        // the frame is.
        Tracker tracker{&_destroyed};
        for (;;)
        {
            co_await _loop.Delay(1000);
            ++_ticks; // touches the owner: must never run after the owner is gone
        }
    }

    Scheduler& _loop;
    int& _ticks;
    int& _destroyed;
    // Declared last so it is destroyed first, ending the loop before the other members go.
    AsyncScope _scope;
};

Task<void> Child(Scheduler& loop, int& resumed)
{
    co_await loop.Delay(500);
    ++resumed;
}

Task<void> Parent(Scheduler& loop, int& resumed)
{
    co_await Child(loop, resumed);
    ++resumed;
}

} // namespace

TEST(AsyncScopeTest, DestroyingTheOwnerDestroysItsSuspendedLoopWithoutResumingIt)
{
    ManualClock clock;
    Scheduler loop(clock);
    int ticks = 0;
    int destroyed = 0;
    auto owner = std::make_unique<Owner>(loop, ticks, destroyed);
    // Ticks fall at 1000 and 2000 ms; the third wait is still pending.
    loop.AdvanceBy(2500);
    EXPECT_EQ(ticks, 2);
    owner.reset();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(loop.PendingCount(), 0u) << "the pending wait is cancelled with its coroutine";
    loop.AdvanceBy(5000);
    EXPECT_EQ(ticks, 2);
}

TEST(AsyncScopeTest, ClearTearsDownNestedAwaitsToo)
{
    ManualClock clock;
    Scheduler loop(clock);
    int resumed = 0;
    AsyncScope scope;
    scope.Spawn(Parent(loop, resumed));
    EXPECT_EQ(scope.RunningCount(), 1u);
    // Parent is waiting for Child, which is waiting for its 500 ms, so both frames must go.
    scope.Clear();
    loop.AdvanceBy(1000);
    EXPECT_EQ(resumed, 0);
    EXPECT_EQ(scope.RunningCount(), 0u);
}

TEST(AsyncScopeTest, FinishedLoopsAreDroppedAndErrorsAreLoggedNotPropagated)
{
    ManualClock clock;
    Scheduler loop(clock);
    CapturingLog log;
    AsyncScope scope(&log);
    int resumed = 0;
    scope.Spawn(Parent(loop, resumed));
    scope.Spawn([](Scheduler& l) -> Task<void> {
        co_await l.Delay(10);
        throw std::runtime_error("bad data");
    }(loop));
    loop.AdvanceBy(1000);
    // One from Child and one from Parent: the other task's exception did not disturb them.
    EXPECT_EQ(resumed, 2);
    EXPECT_EQ(scope.RunningCount(), 0u);
    ASSERT_FALSE(log.Errors().empty());
    EXPECT_NE(log.Errors().front().find("bad data"), std::string::npos);
}

TEST(AsyncScopeTest, AnAlreadyFinishedTaskIsNotKept)
{
    AsyncScope scope;
    scope.Spawn(CompletedTask());
    EXPECT_EQ(scope.RunningCount(), 0u);
}
