#pragma once

#include <cstddef>

namespace Hearthly::Platform
{

// Keeps the frames of finished coroutines for the next coroutines of about the same size, one
// set per thread: a flight started each frame takes the frame of one that landed instead of
// allocating. Frames are grouped by size in steps of Step bytes up to Largest; bigger ones, and
// frames beyond Kept of a size, go back to the allocator. A frame freed on another thread than
// the one that made it joins that thread's set, which frees what it holds when the thread ends.
class CoroutineFramePool
{
  public:
    static constexpr std::size_t Step = 64;
    static constexpr std::size_t Largest = 2048;
    static constexpr std::size_t Kept = 64;

    static void* Allocate(std::size_t size);
    static void Release(void* frame, std::size_t size) noexcept;
    // Frames the calling thread holds for reuse.
    static std::size_t Held();
};

} // namespace Hearthly::Platform
