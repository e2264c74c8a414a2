#pragma once

// Counts the allocations of the program that includes this header (Platform/AllocationCounters.h
// holds the counts): it replaces the global operator new and delete, and where C allocations are
// counted, malloc and its kin through glibc's own entry points, so that the C libraries' (SDL's)
// are counted too. Include it in exactly one file of a program, never in a library.
//
// A program that defines HEARTHLY_COUNT_WITH_LIBC_ONLY before including it leaves the allocator
// alone where C allocations cannot be counted, so the sanitizers keep their own checks of new
// and delete.

#include "Platform/AllocationCounters.h"

#include <algorithm>
#include <csignal>
#include <cstddef>
#include <new>

#if defined(HEARTHLY_COUNTS_C_ALLOCATIONS) || !defined(HEARTHLY_COUNT_WITH_LIBC_ONLY)
#define HEARTHLY_REPLACES_ALLOCATOR 1
#endif

#ifdef HEARTHLY_COUNTS_C_ALLOCATIONS
extern "C"
{
void* __libc_malloc(std::size_t) noexcept;
void* __libc_calloc(std::size_t, std::size_t) noexcept;
void* __libc_realloc(void*, std::size_t) noexcept;
void* __libc_memalign(std::size_t, std::size_t) noexcept;
void __libc_free(void*) noexcept;

void* malloc(std::size_t size) noexcept
{
    ++Hearthly::Platform::AllocationCounters::ThreadC;
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept
{
    ++Hearthly::Platform::AllocationCounters::ThreadC;
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) noexcept
{
    ++Hearthly::Platform::AllocationCounters::ThreadC;
    return __libc_realloc(p, size);
}
void* memalign(std::size_t alignment, std::size_t size) noexcept
{
    ++Hearthly::Platform::AllocationCounters::ThreadC;
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept
{
    ++Hearthly::Platform::AllocationCounters::ThreadC;
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept
{
    ++Hearthly::Platform::AllocationCounters::ThreadC;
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

#ifdef HEARTHLY_REPLACES_ALLOCATOR
namespace
{
void CountCppAllocation()
{
    namespace Counters = Hearthly::Platform::AllocationCounters;
    Counters::Cpp.fetch_add(1, std::memory_order_relaxed);
    ++Counters::ThreadCpp;
    if (Counters::TrapArmed.load(std::memory_order_relaxed))
    {
        if (!Counters::TrapEvery())
        {
            Counters::TrapArmed.store(false, std::memory_order_relaxed);
        }
        std::raise(SIGTRAP);
    }
}

void* Allocate(std::size_t size)
{
    CountCppAllocation();
#ifdef HEARTHLY_COUNTS_C_ALLOCATIONS
    return __libc_malloc(size == 0 ? 1 : size);
#else
    return std::malloc(size == 0 ? 1 : size);
#endif
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment)
{
    CountCppAllocation();
    const auto align = static_cast<std::size_t>(alignment);
#ifdef HEARTHLY_COUNTS_C_ALLOCATIONS
    return __libc_memalign(align, std::max<std::size_t>(size, 1));
#else
    // aligned_alloc wants a size that is a multiple of the alignment.
    return std::aligned_alloc(align, (std::max<std::size_t>(size, 1) + align - 1) / align * align);
#endif
}

// Out of line, so the compiler does not pair an inlined free with the new it sees at a call site.
[[gnu::noinline]] void Release(void* p) noexcept
{
#ifdef HEARTHLY_COUNTS_C_ALLOCATIONS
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
#endif
