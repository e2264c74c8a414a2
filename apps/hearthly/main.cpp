#include "AllocationCounting.h"
#include "GameMain.h"

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    using namespace Hearthly::Merge::App;
    GameMain::Program program;
    if (AllocationCounting::Counts())
    {
        program.Allocations = {&AllocationCounting::CppAllocations, &AllocationCounting::CAllocations};
    }
    return GameMain::Run(std::vector<std::string>(argv + 1, argv + argc), program);
}
