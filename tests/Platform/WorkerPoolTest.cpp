/*
 * Checks how WorkerPool runs a job and hands its result back through the Scheduler, both as a
 * callback and as an awaitable. With worker threads a test first calls WaitIdle, so the job is
 * finished, and then RunDue, so its result is delivered. In run loop mode RunDue alone drives both
 * steps. The last test of each mode covers an owner that goes away early: the waiting task, or the
 * pool itself.
 */
#include "Platform/Async.h"
#include "Platform/ManualClock.h"
#include "Platform/WorkerPool.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>

using namespace Hearthly::Platform;

TEST(WorkerPoolTest, ResultsArePostedBackToTheRunLoop)
{
    ManualClock clock;
    Scheduler loop(clock);
    WorkerPool pool(loop, 2);
    const auto mainThread = std::this_thread::get_id();
    std::thread::id workerThread;
    std::thread::id doneThread;
    int value = 0;
    pool.Run<int>(
        [&] {
            workerThread = std::this_thread::get_id();
            return 42;
        },
        [&](int v) {
            doneThread = std::this_thread::get_id();
            value = v;
        });
    // After WaitIdle the job has run but its callback is only queued, so value is still 0 until
    // RunDue. Reading workerThread is also fine only after this point, because the worker writes
    // it.
    pool.WaitIdle();
    EXPECT_EQ(value, 0) << "the result waits for the run loop";
    loop.RunDue();
    EXPECT_EQ(value, 42);
    EXPECT_NE(workerThread, mainThread);
    EXPECT_EQ(doneThread, mainThread);
}

TEST(WorkerPoolTest, AwaitedWorkResumesOnTheRunLoopAndCarriesErrors)
{
    ManualClock clock;
    Scheduler loop(clock);
    WorkerPool pool(loop, 1);
    std::string text;
    bool failed = false;
    // The coroutine reaches its captures through this lambda object, so the lambda is kept in a
    // named variable that outlives the task.
    auto body = [&]() -> Task<void> {
        text = co_await pool.RunAsync<std::string>([] { return std::string("snapshot"); });
        try
        {
            co_await pool.RunAsync<int>([]() -> int { throw std::runtime_error("disk full"); });
        }
        catch (const std::runtime_error&)
        {
            failed = true;
        }
    };
    auto task = body();
    // One round per await: the second job is not started until the first result has resumed the
    // coroutine on the loop.
    for (int i = 0; i < 2; ++i)
    {
        pool.WaitIdle();
        loop.RunDue();
    }
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_EQ(text, "snapshot");
    EXPECT_TRUE(failed);
}

TEST(WorkerPoolTest, DestroyedWaiterIsNotResumed)
{
    ManualClock clock;
    Scheduler loop(clock);
    WorkerPool pool(loop, 1);
    bool resumed = false;
    {
        // The task is destroyed at the end of this scope while it still waits for the result.
        auto task = [&]() -> Task<void> {
            co_await pool.RunAsync<int>([] { return 1; });
            resumed = true;
        }();
    }
    // Lets the job finish and its result reach the loop, so a wrong resumption would have its
    // chance to show.
    pool.WaitIdle();
    loop.RunDue();
    EXPECT_FALSE(resumed);
}

// The browser build has no threads: jobs run on the run loop, still never inside the call, in order,
// and the awaitable form resumes with the value or the error as with threads.
TEST(WorkerPoolTest, WithoutThreadsJobsRunOnTheRunLoopInOrder)
{
    ManualClock clock;
    Scheduler loop(clock);
    WorkerPool pool(loop, WorkerPool::OnRunLoop);
    ASSERT_TRUE(pool.RunsOnRunLoop());
    const auto mainThread = std::this_thread::get_id();
    std::string order;
    std::thread::id workThread;
    pool.Run<int>(
        [&] {
            workThread = std::this_thread::get_id();
            order += "a";
            return 1;
        },
        [&](int) { order += "A"; });
    pool.Run<int>([&] { order += "b"; return 2; }, [&](int) { order += "B"; });
    EXPECT_EQ(order, "") << "nothing runs inside the call";
    // Job a queues its callback behind job b, which is already waiting, so both jobs run before
    // either callback: abAB, not aAbB.
    loop.RunDue();
    loop.RunDue();
    EXPECT_EQ(order, "abAB");
    EXPECT_EQ(workThread, mainThread);

    std::string text;
    bool failed = false;
    auto body = [&]() -> Task<void> {
        text = co_await pool.RunAsync<std::string>([] { return std::string("snapshot"); });
        try
        {
            co_await pool.RunAsync<int>([]() -> int { throw std::runtime_error("disk full"); });
        }
        catch (const std::runtime_error&)
        {
            failed = true;
        }
    };
    auto task = body();
    // Each await needs the job to run and then its result to come back, so the two awaits get up
    // to two passes each.
    for (int i = 0; i < 4; ++i)
    {
        loop.RunDue();
    }
    EXPECT_EQ(text, "snapshot");
    EXPECT_TRUE(failed);
}

// A job queued before the pool goes away is dropped, not run on a destroyed pool.
TEST(WorkerPoolTest, WithoutThreadsAJobQueuedBeforeThePoolEndsIsDropped)
{
    ManualClock clock;
    Scheduler loop(clock);
    bool ran = false;
    {
        // The scheduler outlives the pool here, so the loop can still run after the pool is gone.
        WorkerPool pool(loop, WorkerPool::OnRunLoop);
        pool.Run<int>([&] { ran = true; return 0; }, [](int) {});
    }
    loop.RunDue();
    EXPECT_FALSE(ran);
}
