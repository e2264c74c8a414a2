#pragma once

#include <cstdint>

// The game program's count of its allocations, for --frame-stats: operator new and delete, and
// malloc and its kin through glibc's own entry points, replaced in the game's executable only
// (AllocationCounting.cpp is linked into it, not into the library its tests share). Each thread
// counts its own. Under the sanitizers, which bring their own malloc, nothing is counted.
namespace Hearthly::Merge::App::AllocationCounting
{
// False when this build does not count (the counts then stay 0).
bool Counts();
uint64_t CppAllocations();
uint64_t CAllocations();
} // namespace Hearthly::Merge::App::AllocationCounting
