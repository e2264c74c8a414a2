/*
 * Replaces the C and C++ allocation functions with versions that add one to a per-thread counter
 * and pass the request to glibc's own entry points. The C++ operators call those entry points
 * directly instead of malloc, so a request lands in one counter, not both. With
 * HEARTHLY_NO_COUNTING defined the replacements drop out and only the query functions remain.
 */
#include "AllocationCounting.h"

#include <cstddef>
#include <cstdlib>
#include <new>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// The nested test is needed because a compiler without __has_feature could not parse it in the
// same condition.
#define HEARTHLY_NO_COUNTING 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || !defined(__GLIBC__)
#define HEARTHLY_NO_COUNTING 1
#endif

namespace
{
// Being thread-local, the counters need no lock, and their constant start values mean that no
// initialiser has to run inside an allocation.
thread_local uint64_t CppCount = 0;
thread_local uint64_t CCount = 0;
} // namespace

namespace Hearthly::Merge::App::AllocationCounting
{
#ifdef HEARTHLY_NO_COUNTING
bool Counts()
{
    return false;
}
#else
bool Counts()
{
    return true;
}
#endif
uint64_t CppAllocations()
{
    return CppCount;
}
uint64_t CAllocations()
{
    return CCount;
}
} // namespace Hearthly::Merge::App::AllocationCounting

#ifndef HEARTHLY_NO_COUNTING
extern "C"
{
void* __libc_malloc(std::size_t) noexcept;
void* __libc_calloc(std::size_t, std::size_t) noexcept;
void* __libc_realloc(void*, std::size_t) noexcept;
void* __libc_memalign(std::size_t, std::size_t) noexcept;
void __libc_free(void*) noexcept;

void* malloc(std::size_t size) noexcept
{
    ++CCount;
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept
{
    ++CCount;
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) noexcept
{
    // Each call counts, even one that leaves the block where it is.
    ++CCount;
    return __libc_realloc(p, size);
}
void* memalign(std::size_t alignment, std::size_t size) noexcept
{
    ++CCount;
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept
{
    ++CCount;
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept
{
    ++CCount;
    void* p = __libc_memalign(alignment, size);
    // This function reports failure by its return value, and the caller's pointer is written only
    // on success.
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

namespace
{
void* NewBlock(std::size_t size)
{
    ++CppCount;
    // operator new must return a non-null pointer even for size zero, so one byte is requested;
    // null then means only that memory ran out.
    return __libc_malloc(size == 0 ? 1 : size);
}
void* NewAligned(std::size_t size, std::align_val_t alignment)
{
    ++CppCount;
    return __libc_memalign(static_cast<std::size_t>(alignment), size == 0 ? 1 : size);
}
} // namespace

void* operator new(std::size_t size)
{
    if (void* p = NewBlock(size))
    {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
    // Forwarding keeps the count at one per array and reuses the throw on failure.
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return NewBlock(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return NewBlock(size);
}
void* operator new(std::size_t size, std::align_val_t alignment)
{
    if (void* p = NewAligned(size, alignment))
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
    // Every form of new here takes its block from glibc's heap, so each delete can release it the
    // same way, ignoring size and alignment.
    __libc_free(p);
}
void operator delete[](void* p) noexcept
{
    __libc_free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    __libc_free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    __libc_free(p);
}
void operator delete(void* p, std::align_val_t) noexcept
{
    __libc_free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept
{
    __libc_free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept
{
    __libc_free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept
{
    __libc_free(p);
}
#endif
