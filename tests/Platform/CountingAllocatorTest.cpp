// This program's counting allocator: the tests that hold frames to allocating nothing read it.
// GCC cannot see that the replaced delete matches the replaced new.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#include "Platform/CountingAllocator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <thread>

namespace Hearthly::Platform
{
namespace
{

namespace Counters = AllocationCounters;

// The compiler may drop an allocation that is freed unseen; this one it must make.
template <typename T>
T* Kept(T* p)
{
    asm volatile("" : : "g"(p) : "memory");
    return p;
}

struct alignas(64) Wide
{
    char Bytes[64];
};

// Every form of operator new counts once, for every thread and for the calling one, and is not
// also counted as a C allocation.
TEST(CountingAllocatorTest, EveryFormOfNewCountsOnceAndNotAsMalloc)
{
    const uint64_t all = Counters::Allocations();
    const uint64_t mine = Counters::ThreadCppAllocations();
    const uint64_t c = Counters::CAllocations();

    delete Kept(new int(1));
    delete[] Kept(new int[4]);
    delete Kept(new (std::nothrow) int(2));
    delete Kept(new Wide);
    delete[] Kept(new Wide[2]);
    ::operator delete(Kept(::operator new(0)));

    EXPECT_EQ(Counters::Allocations() - all, 6u);
    EXPECT_EQ(Counters::ThreadCppAllocations() - mine, 6u);
    EXPECT_EQ(Counters::CAllocations() - c, 0u);
}

// A frame is measured on its own thread: another thread's allocations count for every thread but
// not for this one.
TEST(CountingAllocatorTest, AnotherThreadsAllocationsAreNotThisThreads)
{
    uint64_t theirs = 0;
    uint64_t theirsC = 0;
    const uint64_t all = Counters::Allocations();
    // Starting the thread allocates on this one; from then on this thread allocates nothing.
    std::thread other(
        [&]
        {
            const uint64_t start = Counters::ThreadCppAllocations();
            const uint64_t startC = Counters::CAllocations();
            for (int i = 0; i < 3; ++i)
                delete Kept(new int(i));
            std::free(Kept(std::malloc(16)));
            theirs = Counters::ThreadCppAllocations() - start;
            theirsC = Counters::CAllocations() - startC;
        });
    const uint64_t mine = Counters::ThreadCppAllocations();
    const uint64_t mineC = Counters::CAllocations();
    other.join();

    EXPECT_EQ(theirs, 3u);
    EXPECT_EQ(theirsC, Counters::CountsC ? 1u : 0u);
    EXPECT_EQ(Counters::ThreadCppAllocations(), mine);
    EXPECT_EQ(Counters::CAllocations(), mineC);
    EXPECT_GE(Counters::Allocations() - all, 3u);
}

// malloc and its kin count as C allocations of the calling thread where they can be counted.
TEST(CountingAllocatorTest, CAllocationsCountWhereTheyCan)
{
    const uint64_t c = Counters::CAllocations();
    const uint64_t cpp = Counters::Allocations();

    void* block = Kept(std::malloc(8));
    block = Kept(std::realloc(block, 32));
    std::free(block);
    std::free(Kept(std::calloc(2, 8)));
    std::free(Kept(std::aligned_alloc(64, 64)));
    void* aligned = nullptr;
    ASSERT_EQ(posix_memalign(&aligned, 64, 64), 0);
    std::free(Kept(aligned));

    EXPECT_EQ(Counters::CAllocations() - c, Counters::CountsC ? 5u : 0u);
    EXPECT_EQ(Counters::Allocations(), cpp);
}

} // namespace
} // namespace Hearthly::Platform
