#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace Hearthly::Merge::App
{

// The desktop front end's options. The game rules know none of them.
struct Options
{
    std::optional<std::string> DataDir;
    std::string ContentDir = HEARTHLY_CONTENT_DIR;
    bool ShowVersion = false;
    bool ShowHelp = false;
    bool CheckContent = false;
    // Merge the task and dialog texts of the content into this translation table, then quit.
    std::optional<std::string> ExportTexts;
    // The headless harness: offscreen video, virtual clock, a script of pointer events.
    bool Headless = false;
    std::optional<std::string> Script;
    // The autoplayer (headless too): minutes of play (0: the whole story) and its report folder.
    bool Autoplay = false;
    int64_t AutoplayMinutes = 0;
    std::string AutoplayReport = "autoplay-report";
    // A Tiled map to play instead of the content's first scene.
    std::optional<std::string> Level;
    std::optional<uint32_t> Seed;
    // The frame-time overlay at the top left.
    bool ShowFrameTime = false;
    // Flying seeds and stars (off for runs that must not see them).
    bool Spawners = true;
    // Headless: the start of the virtual clock (ISO 8601); a fixed date by default.
    std::optional<std::string> Clock;
    // The game server to mirror the saves to.
    std::optional<std::string> Server;
    // Headless: where the frames' costs go (--frame-stats FILE.json).
    std::optional<std::string> FrameStats;
    // The language to play in (--language CODE) instead of the saved or the system's.
    std::optional<std::string> Language;
    // The window's size in pixels (--size WxH); the portrait default otherwise.
    std::optional<int> WindowWidth;
    std::optional<int> WindowHeight;
    static constexpr int MinWindowSide = 160;
    static constexpr int MaxWindowSide = 4096;
};

class CommandLine
{
public:
    CommandLine() = delete;

    // Returns an error text for a bad command line; options holds what was read.
    static std::optional<std::string> Parse(const std::vector<std::string>& args, Options& options);
    static void PrintUsage(std::ostream& out);
};

} // namespace Hearthly::Merge::App
