#include "GameMain.h"

#include <string>
#include <vector>

// The game counts its own allocations for --frame-stats, here in its own file and not in the
// library its tests share. Where malloc cannot be counted (under the sanitizers) it counts
// nothing and leaves the sanitizers' checks of new and delete in place.
#define HEARTHLY_COUNT_WITH_LIBC_ONLY
#include "Platform/CountingAllocator.h"

int main(int argc, char** argv)
{
    using namespace Hearthly::Merge::App;
    namespace Counted = Hearthly::Platform::AllocationCounters;
    GameMain::Program program;
    if (Counted::CountsC)
    {
        program.Allocations = {&Counted::ThreadCppAllocations, &Counted::CAllocations};
    }
    return GameMain::Run(std::vector<std::string>(argv + 1, argv + argc), program);
}
