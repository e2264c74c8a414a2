#pragma once

#include "FrameStats.h"

#include <cstdint>
#include <functional>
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

class GameApp;
class SdlShell;
struct Options;

// What the game's program does with its command line: check or export the content, play in a
// window, run a headless script, or hand a headless game to a player of its own (the autoplayer's
// program). Both programs run through here, so their options, messages and data folders agree.
class GameMain
{
public:
    // A headless game, started and on its Play button, with the command line that asked for it.
    struct HeadlessGame
    {
        GameApp& App;
        SdlShell& Shell;
        Platform::ManualClock& Clock;
        Platform::Scheduler& Loop;
        Platform::ILog& Log;
        const Options& Command;
    };
    // Plays a headless game by itself; returns the program's exit code.
    using HeadlessPlayer = std::function<int(const HeadlessGame&)>;

    struct Program
    {
        // Plays --autoplay games; a program without one refuses --autoplay, naming the one that has.
        HeadlessPlayer Player;
        // What --frame-stats counts allocations with (none: they are not counted).
        FrameStats::Counters Allocations;
    };

    // The program that plays by itself.
    static constexpr const char* AutoplayerProgram = "hearthly-autoplay";
    // The log in the data folder turns over to hearthly.log.1 at this size, so a long-played game
    // never fills the disk with it.
    static constexpr std::uintmax_t LogBytes = 4 * 1024 * 1024;

    GameMain() = delete;

    // Runs the command line (without the program's name); returns the exit code.
    static int Run(const std::vector<std::string>& args, const Program& program);
};

} // namespace Hearthly::Merge::App
