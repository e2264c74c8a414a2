#include "GameMain.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

// The game counts its own allocations for --frame-stats, here in its own file and not in the
// library its tests share. Where malloc cannot be counted (under the sanitizers) it counts
// nothing and leaves the sanitizers' checks of new and delete in place.
#define HEARTHLY_COUNT_WITH_LIBC_ONLY
#include "Platform/CountingAllocator.h"

namespace
{

// `hearthly --autoplay ...` keeps working for the scripts and people used to it: the autoplayer is a
// program of its own, found beside the game (installed) or in the build tree's apps/autoplay, and it
// is handed the whole command line. Returns only when it cannot be started.
int HandOverToAutoplayer(int argc, char** argv)
{
    using Hearthly::Merge::App::GameMain;
    std::error_code error;
    std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
    if (error)
    {
        folder = std::filesystem::path(argv[0]).parent_path();
    }
    std::filesystem::path program = folder / GameMain::AutoplayerProgram;
    if (!std::filesystem::exists(program, error))
    {
        program = folder / "autoplay" / GameMain::AutoplayerProgram;
    }
    std::vector<char*> args{const_cast<char*>(program.c_str())};
    args.insert(args.end(), argv + 1, argv + argc);
    args.push_back(nullptr);
    ::execv(program.c_str(), args.data());
    std::cerr << "hearthly: cannot start the autoplayer " << program.string() << ": " << std::strerror(errno)
              << "\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace Hearthly::Merge::App;
    for (int i = 1; i < argc; ++i)
    {
        if (std::string_view(argv[i]) == "--autoplay")
        {
            return HandOverToAutoplayer(argc, argv);
        }
    }
    namespace Counted = Hearthly::Platform::AllocationCounters;
    GameMain::Program program;
    if (Counted::CountsC)
    {
        program.Allocations = {&Counted::ThreadCppAllocations, &Counted::CAllocations};
    }
    return GameMain::Run(std::vector<std::string>(argv + 1, argv + argc), program);
}
