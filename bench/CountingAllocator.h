#pragma once

// Counts every C++ allocation of the benchmark program that includes this header, to show that
// steady frames allocate nothing. Include it in exactly one file of a program: it replaces the
// global operator new and delete. SDL's own mallocs are not counted.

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
// allocation then stops the program with SIGTRAP, so a debugger shows who allocated.
inline std::atomic<bool> TrapArmed{false};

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
} // namespace HearthlyBench

namespace
{
void* Allocate(std::size_t size)
{
    HearthlyBench::AllocationCounter.fetch_add(1, std::memory_order_relaxed);
    if (HearthlyBench::TrapArmed.load(std::memory_order_relaxed))
    {
        HearthlyBench::TrapArmed.store(false, std::memory_order_relaxed);
        std::raise(SIGTRAP);
    }
    return std::malloc(size == 0 ? 1 : size);
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment)
{
    HearthlyBench::AllocationCounter.fetch_add(1, std::memory_order_relaxed);
    const auto align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a size that is a multiple of the alignment.
    return std::aligned_alloc(align, (std::max<std::size_t>(size, 1) + align - 1) / align * align);
}

// Out of line, so the compiler does not pair an inlined free with the new it sees at a call site.
[[gnu::noinline]] void Release(void* p) noexcept
{
    std::free(p);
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
