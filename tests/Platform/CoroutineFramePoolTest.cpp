/*
 * Runs coroutines and direct Allocate and Release calls against the frame pool and reads Held()
 * before and after, so a drop means that kept frames were taken and a rise that frames came back.
 * The pool's contents carry over from whatever ran earlier, so the checks compare with a count
 * read just before instead of with fixed totals. The last test makes tasks on one thread and
 * destroys them on another, to see on which side their frames end up.
 */
#include "Platform/CoroutineFramePool.h"
#include "Platform/ManualClock.h"
#include "Platform/Scheduler.h"
#include "Platform/Task.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <thread>
#include <vector>

using namespace Hearthly::Platform;

namespace
{

Task<int> Twice(int value)
{
    co_return value * 2;
}

Task<void> Waits(Scheduler& loop, int& woken)
{
    co_await loop.Delay(100);
    ++woken;
}

// A frame too big to keep.
Task<int> Big(int value)
{
    // The buffer is used on both sides of the co_await, so it has to live in the coroutine frame,
    // and that pushes the frame past Largest. Big(3) stores 1 at index 3 and returns 1 + 3 = 4.
    std::array<char, CoroutineFramePool::Largest + 512> buffer{};
    co_await CompletedTask();
    buffer[static_cast<size_t>(value)] = 1;
    co_return buffer[static_cast<size_t>(value)] + value;
}

} // namespace

TEST(CoroutineFramePoolTest, AFinishedTasksFrameIsTakenByTheNextTask)
{
    // Destroying this task leaves a frame of the right size in the pool, whatever ran before, so
    // the next Twice has one to take.
    Task<int> warm = Twice(1);
    warm.Reset();
    const size_t held = CoroutineFramePool::Held();
    ASSERT_GE(held, 1u);
    {
        Task<int> task = Twice(21);
        EXPECT_EQ(task.Result(), 42);
        EXPECT_EQ(CoroutineFramePool::Held(), held - 1) << "the kept frame was taken";
    }
    EXPECT_EQ(CoroutineFramePool::Held(), held) << "and given back";

    ManualClock clock;
    Scheduler loop(clock);
    int woken = 0;
    std::vector<Task<void>> waiting;
    for (int i = 0; i < 10; ++i)
    {
        waiting.push_back(Waits(loop, woken));
    }
    loop.AdvanceBy(100);
    EXPECT_EQ(woken, 10) << "tasks on pooled frames run as before";
    // The finished tasks still own their frames until they are destroyed here; only then can the
    // second round reuse them.
    waiting.clear();
    const size_t all = CoroutineFramePool::Held();
    for (int i = 0; i < 10; ++i)
    {
        waiting.push_back(Waits(loop, woken));
    }
    EXPECT_EQ(CoroutineFramePool::Held(), all - 10) << "ten frames reused";
    waiting.clear(); // destroyed while suspended: the frames come back all the same
    EXPECT_EQ(CoroutineFramePool::Held(), all);
    // The clock passes the moment the destroyed tasks were waiting for, so a delay still pointing
    // at a freed frame would show up here.
    loop.AdvanceBy(100);
    EXPECT_EQ(woken, 10) << "a destroyed task never resumes";
}

TEST(CoroutineFramePoolTest, SizesAreKeptApartAndBigOrSurplusFramesAreFreed)
{
    // The small task the big one waits on leaves a frame of its own.
    CompletedTask().Reset();
    const size_t held = CoroutineFramePool::Held();
    {
        Task<int> big = Big(3);
        EXPECT_EQ(big.Result(), 4);
    }
    EXPECT_EQ(CoroutineFramePool::Held(), held) << "a big frame is not kept";

    // A frame kept for small frames is never handed out for a bigger one, and the other way round:
    // each gets a block of its whole class.
    void* small = CoroutineFramePool::Allocate(40);
    std::memset(small, 1, 40);
    CoroutineFramePool::Release(small, 40);
    void* larger = CoroutineFramePool::Allocate(3 * CoroutineFramePool::Step);
    EXPECT_NE(larger, small);
    std::memset(larger, 2, 3 * CoroutineFramePool::Step);
    void* again = CoroutineFramePool::Allocate(CoroutineFramePool::Step);
    EXPECT_EQ(again, small) << "the same class";
    CoroutineFramePool::Release(again, CoroutineFramePool::Step);
    CoroutineFramePool::Release(larger, 3 * CoroutineFramePool::Step);

    std::vector<void*> many;
    for (size_t i = 0; i < CoroutineFramePool::Kept + 20; ++i)
    {
        many.push_back(CoroutineFramePool::Allocate(5 * CoroutineFramePool::Step));
    }
    // Read after the allocations, which may themselves have emptied kept frames out of the pool;
    // from here on the count can only grow by what the releases add.
    const size_t before = CoroutineFramePool::Held();
    for (void* frame : many)
    {
        CoroutineFramePool::Release(frame, 5 * CoroutineFramePool::Step);
    }
    EXPECT_LE(CoroutineFramePool::Held() - before, CoroutineFramePool::Kept) << "no more than Kept of a size";
}

TEST(CoroutineFramePoolTest, AFrameMadeOnOneThreadMayEndOnAnother)
{
    std::vector<Task<int>> tasks;
    for (int i = 0; i < 100; ++i)
    {
        tasks.push_back(Twice(i));
    }
    size_t heldThere = 0;
    int sum = 0;
    std::thread other(
        [&]
        {
            for (Task<int>& task : tasks)
            {
                sum += task.Result();
            }
            // The frames are released by the thread that destroys the tasks, so this must come
            // before Held() is read.
            tasks.clear();
            heldThere = CoroutineFramePool::Held();
            Task<int> reused = Twice(5); // made from a frame the main thread allocated
            sum += reused.Result();
        });
    other.join();
    EXPECT_EQ(sum, 2 * (99 * 100 / 2) + 10);
    EXPECT_GE(heldThere, 1u) << "the frames joined the other thread's set";
}
