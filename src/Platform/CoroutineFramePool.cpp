#include "Platform/CoroutineFramePool.h"

#include <new>

namespace Hearthly::Platform
{

namespace
{
constexpr std::size_t Classes = CoroutineFramePool::Largest / CoroutineFramePool::Step;

struct FreeFrame
{
    FreeFrame* Next;
};

struct FreeLists
{
    FreeFrame* Heads[Classes] = {};
    std::size_t Counts[Classes] = {};

    ~FreeLists();
};

// Set once the thread's lists are gone: frames destroyed later (by static objects at exit) are
// freed at once.
thread_local bool ListsGone = false;

FreeLists::~FreeLists()
{
    ListsGone = true;
    for (FreeFrame*& head : Heads)
    {
        while (head != nullptr)
        {
            FreeFrame* next = head->Next;
            ::operator delete(static_cast<void*>(head));
            head = next;
        }
    }
}

thread_local FreeLists Lists;

// The class of a size (0 for 1..Step bytes), or Classes when it is too big to keep.
std::size_t ClassOf(std::size_t size)
{
    if (size == 0 || size > CoroutineFramePool::Largest)
    {
        return Classes;
    }
    return (size - 1) / CoroutineFramePool::Step;
}
} // namespace

void* CoroutineFramePool::Allocate(std::size_t size)
{
    const std::size_t c = ClassOf(size);
    if (c == Classes || ListsGone)
    {
        return ::operator new(size);
    }
    FreeLists& lists = Lists;
    if (FreeFrame* frame = lists.Heads[c])
    {
        lists.Heads[c] = frame->Next;
        --lists.Counts[c];
        return frame;
    }
    // Allocated at the full size of its class, so any frame of the class fits when it is reused.
    return ::operator new((c + 1) * Step);
}

void CoroutineFramePool::Release(void* frame, std::size_t size) noexcept
{
    if (frame == nullptr)
    {
        return;
    }
    const std::size_t c = ClassOf(size);
    if (c == Classes || ListsGone)
    {
        ::operator delete(frame);
        return;
    }
    FreeLists& lists = Lists;
    if (lists.Counts[c] >= Kept)
    {
        ::operator delete(frame);
        return;
    }
    auto* free = static_cast<FreeFrame*>(frame);
    free->Next = lists.Heads[c];
    lists.Heads[c] = free;
    ++lists.Counts[c];
}

std::size_t CoroutineFramePool::Held()
{
    if (ListsGone)
    {
        return 0;
    }
    std::size_t held = 0;
    for (std::size_t count : Lists.Counts)
    {
        held += count;
    }
    return held;
}

} // namespace Hearthly::Platform
