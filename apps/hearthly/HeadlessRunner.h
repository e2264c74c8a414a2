#pragma once

#include "ScriptCommand.h"
#include "Platform/InputEvents.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Hearthly::Platform
{
class ILog;
class ManualClock;
class Scheduler;
} // namespace Hearthly::Platform

namespace Hearthly::Merge::App
{

class FrameStats;
class GameApp;
class SdlShell;

// Runs the real game offscreen on a virtual clock: every frame moves the clock by 1000/60 ms and
// runs what falls due, without waiting. Pointer commands go through the same input path as the
// window's events, one event per frame.
class HeadlessRunner
{
public:
    static constexpr double FrameMs = 1000.0 / 60.0;

    HeadlessRunner(GameApp& app, SdlShell& shell, Platform::ManualClock& clock, Platform::Scheduler& loop,
                   Platform::ILog& log);

    // Loads the scenes, presses Play and runs the commands. Returns the exit code: 0 when the
    // script has run to its end, 1 when the game could not start or a file could not be written,
    // 2 when a line cannot be carried out (a button that does not exist or cannot be pressed);
    // the message names the script line.
    int Run(const std::vector<ScriptCommand>& commands, const std::string& source);

    // One frame: clock, update, redraw. With a path, the frame is also written there as PNG; the
    // returned text is empty on success, otherwise what went wrong.
    std::string Frame(const std::string& screenshotPath = {});
    int64_t FramesRun() const { return _frames; }
    // Records the cost of every frame from the first after Play to the script's end (null: none).
    void SetFrameStats(FrameStats* stats) { _stats = stats; }

private:
    // An empty text when the command ran; otherwise what went wrong, with exitCode set.
    std::string Execute(const ScriptCommand& command, int& exitCode);
    // cheat house, cheat upgrade, away (HeadlessEconomy.cpp).
    std::string ExecuteEconomy(const ScriptCommand& command, int& exitCode);
    void Pointer(int phase, Platform::Vector2 position);
    Platform::Vector2 ScreenPoint(const ScriptCommand& command, Platform::Vector2 point) const;

    GameApp& _app;
    SdlShell& _shell;
    Platform::ManualClock& _clock;
    Platform::Scheduler& _loop;
    Platform::ILog& _log;
    int64_t _startMs;
    int64_t _frames = 0;
    Platform::Vector2 _pointer{0, 0};
    bool _pressed = false;
    FrameStats* _stats = nullptr;
    std::vector<Platform::InputEvent> _events;
    bool _playing = false;
};

} // namespace Hearthly::Merge::App
