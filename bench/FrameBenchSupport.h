#pragma once

// What the frame benchmarks share: the shipped content with its farm played as a level of its own
// (without the story, whose first dialog would cover the board), loaded once, a clipboard that
// takes nothing and the process's CPU clock.

#include "GameContent.h"
#include "GameLoader/IClipboard.h"

#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Hearthly::Merge::App::Bench
{

inline double ProcessCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The calling thread's CPU time: the frame's own cost, without the save system's worker writing a
// save point meanwhile on another core.
inline double ThreadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

class NoClipboard final : public IClipboard
{
public:
    void SetText(const std::string&) override {}
};

inline const GameContent& Content()
{
    static std::unique_ptr<GameContent> content = [] {
        std::vector<std::string> problems;
        const std::filesystem::path dir = HEARTHLY_CONTENT_DIR;
        return GameContent::Load(dir, dir / Config::ContentPack::LevelsFolder / "farm.tmj", problems);
    }();
    return *content;
}

} // namespace Hearthly::Merge::App::Bench
