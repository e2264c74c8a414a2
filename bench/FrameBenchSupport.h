#pragma once

// What the frame benchmarks share: the shipped content with its farm played as a level of its own
// (without the story, whose first dialog would cover the board), loaded once, a clipboard that
// takes nothing and the process's CPU clock.

#include "GameApp.h"
#include "GameContent.h"
#include "Platform/InputEvents.h"
#include "Platform/IRenderer.h"
#include "Platform/Scheduler.h"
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

// One frame of the game as the front ends run it: 17 ms of run loop and update, then the draw.
inline void StepFrame(Platform::Scheduler& loop, GameApp& app, Platform::IRenderer& renderer)
{
    loop.AdvanceBy(17);
    app.Update(17);
    renderer.BeginFrame();
    app.Draw();
    renderer.EndFrame();
}

// A left mouse button's event at a point.
inline Platform::PointerEvent MouseAt(Platform::PointerPhase phase, Platform::Vector2 at)
{
    Platform::PointerEvent event;
    event.Phase = phase;
    event.Button = Platform::PointerButton::Left;
    event.Pressed = phase != Platform::PointerPhase::Up;
    event.Position = at;
    return event;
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
