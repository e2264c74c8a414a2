/*
 * Checks a single-threaded run loop and the coroutine tasks that wait on it. Advancing the loop
 * moves the manual clock from one due time to the next and runs the timers found there, which in
 * turn resume suspended tasks, so no test waits in real time. Tasks start running when called and
 * go on to their first real wait; values and errors are kept in the task until its result is asked
 * for. Cancellation is delivered through the loop too.
 */
#include "Platform/Async.h"
#include "Platform/ManualClock.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace Hearthly::Platform;

namespace
{

// Clock must stay declared before Loop: members are built in declaration order and destroyed in
// reverse, so the clock exists for the loop's whole life.
struct RunLoop
{
    ManualClock Clock;
    Scheduler Loop{Clock};
};

// The loop and the trace are held by reference and must outlive the task. The name is taken by
// value so that it is kept in the coroutine frame; a reference to the caller's temporary string
// would dangle after the first wait.
Task<void> Waiter(Scheduler& loop, int64_t ms, std::vector<std::string>& trace, std::string name)
{
    trace.push_back(name + ":start");
    co_await loop.Delay(ms);
    trace.push_back(name + ":" + std::to_string(loop.NowMs()));
}

Task<int> Answer(Scheduler& loop, int64_t ms, int value)
{
    co_await loop.Delay(ms);
    co_return value;
}

// The waits run one after the other, so the sum is ready after 100 + 50 = 150 ms.
Task<int> Sum(Scheduler& loop)
{
    const int a = co_await Answer(loop, 100, 2);
    const int b = co_await Answer(loop, 50, 3);
    co_return a + b;
}

// Throwing after a delay makes the error arise while the loop resumes the task, not in the first
// call.
Task<void> Fails(Scheduler& loop)
{
    co_await loop.Delay(10);
    throw std::runtime_error("broken");
}

} // namespace

TEST(SchedulerTest, TimersRunInDueOrderThenPostingOrderAndOnlyWhenDue)
{
    RunLoop rl;
    std::vector<int> order;
    rl.Loop.PostDelayed(300, [&] { order.push_back(3); });
    rl.Loop.PostDelayed(100, [&] { order.push_back(1); });
    rl.Loop.PostDelayed(100, [&] { order.push_back(2); });
    rl.Loop.Post([&] { order.push_back(0); });

    rl.Loop.AdvanceBy(99);
    EXPECT_EQ(order, (std::vector<int>{0}));
    rl.Loop.AdvanceBy(1);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    rl.Loop.AdvanceBy(1000);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
    // 99 + 1 + 1000: the clock ends at the full advance, not at the last timer's due time of 300.
    EXPECT_EQ(rl.Clock.NowMs(), 1100);
}

TEST(SchedulerTest, AdvanceBySetsTheClockToEachTimersDueTimeAndRunsTimersTheyPost)
{
    RunLoop rl;
    std::vector<int64_t> seen;
    rl.Loop.PostDelayed(100, [&] {
        seen.push_back(rl.Loop.NowMs());
        rl.Loop.PostDelayed(100, [&] { seen.push_back(rl.Loop.NowMs()); });
    });
    // The inner timer is posted at 100 and due at 200, still inside the 250. If the clock jumped
    // straight to 250, the outer callback would see the wrong time and the inner timer would be
    // due too late.
    rl.Loop.AdvanceBy(250);
    EXPECT_EQ(seen, (std::vector<int64_t>{100, 200}));
}

TEST(SchedulerTest, CancelledTimerNeverRuns)
{
    RunLoop rl;
    int ran = 0;
    const TimerId id = rl.Loop.PostDelayed(10, [&] { ++ran; });
    rl.Loop.PostDelayed(10, [&] { ++ran; });
    rl.Loop.Cancel(id);
    // A cancelled timer leaves the count at once, not when its time comes.
    EXPECT_EQ(rl.Loop.PendingCount(), 1u);
    rl.Loop.AdvanceBy(20);
    EXPECT_EQ(ran, 1);
    rl.Loop.Cancel(id); // cancelling twice or after the fact is harmless
    EXPECT_EQ(rl.Loop.PendingCount(), 0u);
}

TEST(SchedulerTest, DelayOfZeroCompletesInsideTheCall)
{
    RunLoop rl;
    std::vector<std::string> trace;
    auto task = Waiter(rl.Loop, 0, trace, "a");
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_EQ(trace, (std::vector<std::string>{"a:start", "a:0"}));
}

TEST(SchedulerTest, DelaysResumeInTimeOrder)
{
    RunLoop rl;
    std::vector<std::string> trace;
    auto slow = Waiter(rl.Loop, 1000, trace, "slow");
    auto fast = Waiter(rl.Loop, 400, trace, "fast");
    rl.Loop.AdvanceBy(999);
    EXPECT_FALSE(slow.IsCompleted());
    EXPECT_TRUE(fast.IsCompleted());
    rl.Loop.AdvanceBy(1);
    EXPECT_TRUE(slow.IsCompleted());
    EXPECT_EQ(trace, (std::vector<std::string>{"slow:start", "fast:start", "fast:400", "slow:1000"}));
}

TEST(SchedulerTest, AwaitedTasksPassTheirValues)
{
    RunLoop rl;
    auto task = Sum(rl.Loop);
    rl.Loop.AdvanceBy(149);
    EXPECT_FALSE(task.IsCompleted());
    rl.Loop.AdvanceBy(1);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result(), 5);
}

TEST(SchedulerTest, ErrorEndsOnlyItsOwnSequence)
{
    RunLoop rl;
    auto failing = Fails(rl.Loop);
    std::vector<std::string> trace;
    auto other = Waiter(rl.Loop, 20, trace, "b");
    rl.Loop.AdvanceBy(30);
    EXPECT_TRUE(failing.IsFaulted());
    EXPECT_THROW(failing.Result(), std::runtime_error);
    EXPECT_TRUE(other.IsCompleted());
}

TEST(SchedulerTest, CancellationEndsADelayEarlyFromTheRunLoop)
{
    RunLoop rl;
    CancellationSource source;
    bool completed = false;
    bool result = true;
    // The closure needs a name that outlives the task: a coroutine lambda reads its captures from
    // the closure object, so a temporary one would be gone at resumption.
    auto body = [&]() -> Task<void> {
        result = co_await rl.Loop.Delay(1000, source.Token());
        completed = true;
    };
    auto task = body();
    rl.Loop.AdvanceBy(100);
    source.Cancel();
    EXPECT_FALSE(completed) << "a cancel must not resume the waiter inside Cancel()";
    // Advancing by zero runs what is ready without moving the clock. The waiter then gets false,
    // and its 1000 ms timer must be gone as well.
    rl.Loop.AdvanceBy(0);
    EXPECT_TRUE(completed);
    EXPECT_FALSE(result);
    EXPECT_EQ(rl.Loop.PendingCount(), 0u);
}

TEST(SchedulerTest, DelayWithAlreadyCancelledTokenDoesNotWait)
{
    RunLoop rl;
    CancellationSource source;
    source.Cancel();
    // Starting at true proves that the false comes from the delay.
    bool result = true;
    auto body = [&]() -> Task<void> { result = co_await rl.Loop.Delay(1000, source.Token()); };
    auto task = body();
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_FALSE(result);
}

TEST(SchedulerTest, WhenAllWaitsForEveryTaskAndRethrowsTheFirstErrorAfterwards)
{
    RunLoop rl;
    std::vector<std::string> trace;
    std::vector<Task<void>> tasks;
    tasks.push_back(Waiter(rl.Loop, 300, trace, "a"));
    tasks.push_back(Fails(rl.Loop));
    tasks.push_back(Waiter(rl.Loop, 100, trace, "c"));
    auto all = WhenAll(std::move(tasks));
    // The failing task ends at 10 ms, yet the combined task stays open until the slowest one
    // finishes at 300 ms.
    rl.Loop.AdvanceBy(299);
    EXPECT_FALSE(all.IsCompleted());
    rl.Loop.AdvanceBy(1);
    ASSERT_TRUE(all.IsCompleted());
    EXPECT_THROW(all.Result(), std::runtime_error);
    EXPECT_EQ(trace.back(), "a:300");
}

TEST(SchedulerTest, RunDueRunsCallbacksPostedFromOtherThreads)
{
    RunLoop rl;
    int ran = 0;
    std::thread t([&] { rl.Loop.PostFromAnyThread([&] { ++ran; }); });
    // Joining first shows that the callback was merely queued by the other thread; it runs on this
    // thread, inside RunDue.
    t.join();
    EXPECT_EQ(ran, 0);
    rl.Loop.RunDue();
    EXPECT_EQ(ran, 1);
}
