#pragma once

// Counts every C++ allocation of the benchmark program that includes this header, to show that
// steady frames allocate nothing, and apart from them the C allocations (malloc, calloc, realloc
// and their kin called by SDL and the other C libraries; an operator new is not counted twice).
// Include it in exactly one file of a program: it replaces the global operator new and delete, and
// malloc and free through glibc's own entry points. Under the sanitizers, which bring their own
// malloc, C allocations read 0.

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace HearthlyBench
{
inline std::atomic<uint64_t> AllocationCounter{0};
// Set by a benchmark around its warm frames when HEARTHLY_BENCH_TRAP_ALLOC is set: the first
// allocation then stops the program with SIGTRAP, so a debugger shows who allocated. With
// HEARTHLY_BENCH_TRAP_ALLOC=every each allocation of the armed frames stops it (a debugger that
// prints the stack and continues lists them all).
inline std::atomic<bool> TrapArmed{false};
inline bool TrapEvery()
{
    static const bool every = [] {
        const char* wanted = std::getenv("HEARTHLY_BENCH_TRAP_ALLOC");
        return wanted != nullptr && wanted[0] == 'e';
    }();
    return every;
}
// C allocations of this thread (the main thread's frame is what the benchmarks measure; the save
// system's worker allocates on its own thread meanwhile).
inline thread_local uint64_t CAllocationCounter = 0;
// C++ allocations of this thread: a frame's own, without what a worker allocates meanwhile.
inline thread_local uint64_t ThreadAllocationCounter = 0;

inline void ArmTrap(bool armed)
{
    static const bool wanted = std::getenv("HEARTHLY_BENCH_TRAP_ALLOC") != nullptr;
    TrapArmed.store(armed && wanted, std::memory_order_relaxed);
}

// Allocations so far.
inline uint64_t Allocations()
{
    return AllocationCounter.load(std::memory_order_relaxed);
}

// The calling thread's C++ allocations so far.
inline uint64_t ThreadAllocations()
{
    return ThreadAllocationCounter;
}

// The calling thread's C allocations so far.
inline uint64_t CAllocations()
{
    return CAllocationCounter;
}
} // namespace HearthlyBench

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
#define HEARTHLY_BENCH_COUNTS_C 1
extern "C"
{
void* __libc_malloc(std::size_t) noexcept;
void* __libc_calloc(std::size_t, std::size_t) noexcept;
void* __libc_realloc(void*, std::size_t) noexcept;
void* __libc_memalign(std::size_t, std::size_t) noexcept;
void __libc_free(void*) noexcept;

void* malloc(std::size_t size) noexcept
{
    ++HearthlyBench::CAllocationCounter;
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept
{
    ++HearthlyBench::CAllocationCounter;
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) noexcept
{
    ++HearthlyBench::CAllocationCounter;
    return __libc_realloc(p, size);
}
void* memalign(std::size_t alignment, std::size_t size) noexcept
{
    ++HearthlyBench::CAllocationCounter;
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept
{
    ++HearthlyBench::CAllocationCounter;
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept
{
    ++HearthlyBench::CAllocationCounter;
    void* p = __libc_memalign(alignment, size);
    if (p == nullptr)
    {
        return 12; // ENOMEM
    }
    *out = p;
    return 0;
}
void free(void* p) noexcept
{
    __libc_free(p);
}
}
#endif

namespace
{
void* Allocate(std::size_t size)
{
    HearthlyBench::AllocationCounter.fetch_add(1, std::memory_order_relaxed);
    ++HearthlyBench::ThreadAllocationCounter;
    if (HearthlyBench::TrapArmed.load(std::memory_order_relaxed))
    {
        if (!HearthlyBench::TrapEvery())
        {
            HearthlyBench::TrapArmed.store(false, std::memory_order_relaxed);
        }
        std::raise(SIGTRAP);
    }
#ifdef HEARTHLY_BENCH_COUNTS_C
    return __libc_malloc(size == 0 ? 1 : size);
#else
    return std::malloc(size == 0 ? 1 : size);
#endif
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment)
{
    HearthlyBench::AllocationCounter.fetch_add(1, std::memory_order_relaxed);
    ++HearthlyBench::ThreadAllocationCounter;
    const auto align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a size that is a multiple of the alignment.
#ifdef HEARTHLY_BENCH_COUNTS_C
    return __libc_memalign(align, std::max<std::size_t>(size, 1));
#else
    return std::aligned_alloc(align, (std::max<std::size_t>(size, 1) + align - 1) / align * align);
#endif
}

// Out of line, so the compiler does not pair an inlined free with the new it sees at a call site.
[[gnu::noinline]] void Release(void* p) noexcept
{
#ifdef HEARTHLY_BENCH_COUNTS_C
    __libc_free(p);
#else
    std::free(p);
#endif
}
} // namespace

void* operator new(std::size_t size)
{
    if (void* p = Allocate(size))
    {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t alignment)
{
    if (void* p = AllocateAligned(size, alignment))
    {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return operator new(size, alignment);
}
void operator delete(void* p) noexcept
{
    Release(p);
}
void operator delete[](void* p) noexcept
{
    Release(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    Release(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    Release(p);
}
void operator delete(void* p, std::align_val_t) noexcept
{
    Release(p);
}
void operator delete[](void* p, std::align_val_t) noexcept
{
    Release(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept
{
    Release(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept
{
    Release(p);
}
