#pragma once

#include <atomic>
#include <cstdint>
#include <cstdlib>

// The counts kept by Platform/CountingAllocator.h, for the files of a program that read them (the
// program's one file that includes that header replaces the allocator). Without it they stay 0.
// Where glibc's own entry points let malloc and its kin be counted; not under the sanitizers,
// which bring their own malloc.
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
#define HEARTHLY_COUNTS_C_ALLOCATIONS 1
#endif
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#undef HEARTHLY_COUNTS_C_ALLOCATIONS
#endif
#endif

namespace Hearthly::Platform::AllocationCounters
{
#ifdef HEARTHLY_COUNTS_C_ALLOCATIONS
inline constexpr bool CountsC = true;
#else
inline constexpr bool CountsC = false;
#endif

// C++ allocations (operator new) of every thread.
inline std::atomic<uint64_t> Cpp{0};
// C++ and C allocations of this thread: a frame is measured on its own thread while the save
// system's worker allocates on its own. An operator new is not counted as a C allocation.
inline thread_local uint64_t ThreadCpp = 0;
inline thread_local uint64_t ThreadC = 0;
// While armed, the next C++ allocation stops the program with SIGTRAP, so a debugger shows who
// allocated. With HEARTHLY_BENCH_TRAP_ALLOC=every each allocation while armed does (a debugger
// that prints the stack and continues lists them all).
inline std::atomic<bool> TrapArmed{false};
inline bool TrapEvery()
{
    static const bool every = []
    {
        const char* wanted = std::getenv("HEARTHLY_BENCH_TRAP_ALLOC");
        return wanted != nullptr && wanted[0] == 'e';
    }();
    return every;
}

// C++ allocations of every thread so far.
inline uint64_t Allocations()
{
    return Cpp.load(std::memory_order_relaxed);
}

// The calling thread's C++ allocations so far.
inline uint64_t ThreadCppAllocations()
{
    return ThreadCpp;
}

// The calling thread's C allocations so far (0 where they are not counted).
inline uint64_t CAllocations()
{
    return ThreadC;
}

// Arms the trap when asked to and the environment sets HEARTHLY_BENCH_TRAP_ALLOC.
inline void ArmTrap(bool armed)
{
    static const bool wanted = std::getenv("HEARTHLY_BENCH_TRAP_ALLOC") != nullptr;
    TrapArmed.store(armed && wanted, std::memory_order_relaxed);
}
} // namespace Hearthly::Platform::AllocationCounters
