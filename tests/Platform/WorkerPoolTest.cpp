/*
 * Checks that WorkerPool runs jobs on other threads and hands their results back through the
 * Scheduler. WaitIdle lets the workers finish and RunDue then delivers what they posted, so tests
 * call them in that order. A result reaches a callback or an awaiting coroutine only when the loop
 * runs.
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
    auto body = [&]() -> Task<void> {
        // Execution leaves the coroutine here and comes back on a later RunDue.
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
    // One round for each co_await: the first resumes the coroutine, which then queues the throwing
    // job, and the second delivers its exception.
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
        auto task = [&]() -> Task<void> {
            co_await pool.RunAsync<int>([] { return 1; });
            resumed = true;
        }();
    }
    // The task was destroyed at the end of the block, so delivering the result must find no waiter
    // to resume.
    pool.WaitIdle();
    loop.RunDue();
    EXPECT_FALSE(resumed);
}
