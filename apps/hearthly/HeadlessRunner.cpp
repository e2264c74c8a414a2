/*
 * Carries out a parsed script against the app. Run loads the game, presses Play and hands the
 * commands one by one to Execute, which turns them into input events, direct calls on the app or
 * extra frames. Apart from a dump, commands that act on the game run frames of their own, so the
 * next command meets the result. _frames and _startMs together fix the time each frame lands on,
 * so code that moves the clock outside Frame must shift _startMs by the same amount.
 */
#include "HeadlessRunner.h"

#include "FrameStats.h"
#include "GameApp.h"
#include "GameScene.h"
#include "HeadlessLoading.h"
#include "SdlShell.h"
#include "Platform/Files.h"
#include "Platform/ILog.h"
#include "Platform/Json.h"
#include "Platform/ManualClock.h"
#include "Platform/Scheduler.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>

namespace Hearthly::Merge::App
{

namespace
{
// Pointer's own phase codes; its switch treats every value but the first two as a release.
constexpr int PhaseDown = 0;
constexpr int PhaseMove = 1;
constexpr int PhaseUp = 2;
// Pixel drags move in steps of about this many pixels.
constexpr float PixelDragStep = 20.0f;
} // namespace

HeadlessRunner::HeadlessRunner(GameApp& app, SdlShell& shell, Platform::ManualClock& clock,
                               Platform::Scheduler& loop, Platform::ILog& log)
    : _app(app), _shell(shell), _clock(clock), _loop(loop), _log(log), _startMs(clock.NowMs())
{
}

std::string HeadlessRunner::Frame(const std::string& screenshotPath)
{
    // Stats are taken only once _playing is set, so the frames of loading stay out of the
    // measurements.
    FrameStats* stats = _playing ? _stats : nullptr;
    if (stats != nullptr)
    {
        stats->BeginFrame();
    }
    // Drain the window system's queue; the offscreen window reports nothing the game uses.
    _events.clear();
    _shell.Input().Poll(_events);

    ++_frames;
    // The target comes from the frame count, not from adding a rounded step each time, so rounding
    // errors do not pile up: frames 1, 2 and 3 land 17, 33 and 50 ms after the start, with steps
    // of 17, 16 and 17.
    const int64_t target = _startMs + static_cast<int64_t>(std::llround(static_cast<double>(_frames) * FrameMs));
    // If the clock is already past the target, the frame still updates and draws, with a step of
    // 0.
    const int64_t dt = std::max<int64_t>(0, target - _clock.NowMs());
    // Due tasks run before the update, so the update and the drawing see their results.
    _loop.AdvanceBy(dt);
    _app.Update(static_cast<float>(dt));

    auto& renderer = _shell.Renderer();
    renderer.BeginFrame();
    _app.Draw();
    std::string error;
    if (!screenshotPath.empty())
    {
        // The picture is taken after drawing but before EndFrame. An error is only kept here, so
        // that the renderer and the stats still close the frame they began.
        error = renderer.SaveScreenshot(screenshotPath);
    }
    renderer.EndFrame();
    if (stats != nullptr)
    {
        stats->EndFrame();
    }
    return error;
}

int HeadlessRunner::Run(const std::vector<ScriptCommand>& commands, const std::string& source)
{
    if (!HeadlessLoading::Run(_app, _clock, [this] { Frame(); }))
    {
        std::cerr << "hearthly: the game did not finish loading\n";
        return 1;
    }
    _app.PressPlay();
    // Set before the next Frame call, which makes that frame the first one measured.
    _playing = true;
    Frame();
    for (const auto& command : commands)
    {
        // Execute raises this to 2 for a command that cannot be carried out; failed file writes
        // leave it at 1. The first error ends the script.
        int exitCode = 1;
        if (std::string error = Execute(command, exitCode); !error.empty())
        {
            std::cerr << source << ":" << command.Line << ": " << error << "\n";
            return exitCode;
        }
    }
    return 0;
}

Platform::Vector2 HeadlessRunner::ScreenPoint(const ScriptCommand& command, Platform::Vector2 point) const
{
    if (command.Pixels)
    {
        return point;
    }
    // Cells are converted at each call, so later steps of a drag use the place the app reports
    // after the earlier frames. The casts cut off fractions, so callers pass whole cell numbers.
    return _app.CellToScreen(static_cast<int>(point.x), static_cast<int>(point.y));
}

void HeadlessRunner::Pointer(int phase, Platform::Vector2 position)
{
    Platform::PointerEvent event;
    event.Device = Platform::PointerDevice::Mouse;
    event.PointerId = -1;
    event.Button = Platform::PointerButton::Left;
    event.Position = position;
    // Measured from the last event of any phase, also across gestures: after an Up at (100, 100),
    // a Down at (130, 100) carries a delta of (30, 0).
    event.Delta = position - _pointer;
    switch (phase)
    {
    case PhaseDown:
        event.Phase = Platform::PointerPhase::Down;
        event.Pressed = true;
        _pressed = true;
        break;
    case PhaseMove:
        event.Phase = Platform::PointerPhase::Move;
        // A move reports the button as the last Down or Up left it, so a move without a Down
        // before it is a hover.
        event.Pressed = _pressed;
        break;
    default:
        event.Phase = Platform::PointerPhase::Up;
        event.Pressed = false;
        _pressed = false;
        break;
    }
    _pointer = position;
    _app.HandleInput(event);
    Frame();
}

std::string HeadlessRunner::Execute(const ScriptCommand& command, int& exitCode)
{
    using Kind = ScriptCommand::Kind;
    switch (command.What)
    {
    case Kind::Down: Pointer(PhaseDown, ScreenPoint(command, command.From)); return {};
    case Kind::Move: Pointer(PhaseMove, ScreenPoint(command, command.From)); return {};
    case Kind::Up: Pointer(PhaseUp, ScreenPoint(command, command.From)); return {};
    case Kind::Tap:
        Pointer(PhaseDown, ScreenPoint(command, command.From));
        Pointer(PhaseUp, ScreenPoint(command, command.From));
        return {};
    case Kind::Drag:
    {
        Pointer(PhaseDown, ScreenPoint(command, command.From));
        const Platform::Vector2 from = command.From;
        const Platform::Vector2 to = command.To;
        int steps = 0;
        if (command.Pixels)
        {
            const float distance = std::hypot(to.x - from.x, to.y - from.y);
            // A drag of 50 pixels takes ceil(50 / 20) = 3 steps. The minimum of 1 gives a drag of
            // no length one move too.
            steps = std::max(1, static_cast<int>(std::ceil(distance / PixelDragStep)));
        }
        else
        {
            // One step per cell along the longer axis: from (1, 1) to (4, 2) makes 3 steps,
            // through (2, 1) and (3, 2) to (4, 2). With equal ends there are 0 steps, so the loop
            // and its division are skipped.
            steps = static_cast<int>(std::max(std::abs(to.x - from.x), std::abs(to.y - from.y)));
        }
        for (int i = 1; i <= steps; ++i)
        {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            Platform::Vector2 point{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
            if (!command.Pixels)
            {
                // Through the cells between: the cell each step lands in.
                point = {std::round(point.x), std::round(point.y)};
            }
            Pointer(PhaseMove, ScreenPoint(command, point));
        }
        Pointer(PhaseUp, ScreenPoint(command, to));
        return {};
    }
    case Kind::Wait:
    {
        // Waits in whole frames and ends on the first one at or past the time, so it may overshoot
        // by part of a frame; an amount of 0 runs none.
        const int64_t until = _clock.NowMs() + command.Amount;
        while (_clock.NowMs() < until)
        {
            Frame();
        }
        return {};
    }
    case Kind::Cheat:
    {
        auto& player = _app.Player();
        const auto amount = static_cast<int32_t>(command.Amount);
        switch (command.Which)
        {
        case ScriptCommand::Counter::Coins: player.AddCoins(amount); break;
        case ScriptCommand::Counter::Gems: player.AddGems(amount); break;
        case ScriptCommand::Counter::Energy: player.AddEnergy(static_cast<float>(amount)); break;
        case ScriptCommand::Counter::Xp: player.AddXP(amount); break;
        case ScriptCommand::Counter::Seeds:
        {
            auto* scene = _app.ActiveGameScene();
            if (scene == nullptr || scene->Seeds() == nullptr)
            {
                exitCode = 2;
                return "there are no seeds to switch on (no board, or --no-spawners)";
            }
            // An amount of 0 leaves the seeds as they are; it does not stop them.
            if (amount > 0)
            {
                scene->Seeds()->StartSeeds();
            }
            break;
        }
        }
        Frame();
        return {};
    }
    case Kind::CheatHouse:
    case Kind::CheatUpgrade:
    case Kind::Away:
        return ExecuteEconomy(command, exitCode);
    case Kind::Screenshot:
        // The screenshot runs a new frame, so the picture shows the game one frame later than the
        // previous command left it.
        if (std::string error = Frame(command.Path); !error.empty())
        {
            return "could not write the screenshot " + command.Path + ": " + error;
        }
        _log.Info("Screenshot " + command.Path);
        return {};
    // No frame runs here, so the dump holds the state exactly as the previous command left it.
    case Kind::Dump:
    {
        std::string error;
        if (!Platform::Files::WriteAtomic(command.Path, Platform::Json::Dump(_app.Dump(), 2) + "\n", &error))
        {
            return "could not write the dump: " + error;
        }
        _log.Info("Dump " + command.Path);
        return {};
    }
    case Kind::Key:
    {
        // The key goes down and up as the window would deliver it.
        Platform::KeyEvent key;
        key.KeyCode = Platform::Key::Escape;
        // Both key events arrive before the single frame below, whereas a tap gets a frame for
        // each of its two events.
        _app.HandleInput(key);
        key.Down = false;
        _app.HandleInput(key);
        Frame();
        return {};
    }
    case Kind::Press:
    {
        std::string whyNot;
        if (!_app.PressButton(command.Path, whyNot))
        {
            exitCode = 2;
            return "cannot press '" + command.Path + "': " + whyNot;
        }
        Frame();
        return {};
    }
    }
    return {};
}

} // namespace Hearthly::Merge::App
