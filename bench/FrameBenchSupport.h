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
#include "SdlShell.h"
#include "Config/ContentPack.h"
#include "Config/SceneConfig.h"
#include "Platform/CapturingLog.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

#include <ctime>
#include <sys/resource.h>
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

// A side x side board with an item on every cell: every level of every chain in turn, then the
// obstacles.
inline Config::SceneConfig SquareBoard(const Config::ContentPack& pack, int side)
{
    std::vector<std::string> tiles;
    for (const auto& chain : pack.Game.MergableSprites)
    {
        for (const auto& level : chain.Levels)
        {
            tiles.push_back(level);
        }
    }
    for (const auto& obstacle : pack.Game._obstacles)
    {
        tiles.push_back(obstacle.Sprite);
    }
    Config::SceneConfig scene;
    scene.SceneIndex = 2;
    scene.Name = "FullBoard";
    scene.LevelMap.Width = side;
    scene.LevelMap.Height = side;
    size_t next = 0;
    for (int x = 0; x < side; ++x)
    {
        for (int y = 0; y < side; ++y)
        {
            scene.LevelMap.Level[{x, y, 0}] = (x + y) % 2 == 0 ? "Ground" : "GroundDark";
            scene.LevelMap.Interactive[{x, y, 0}] = tiles[next++ % tiles.size()];
        }
    }
    return scene;
}

// The shipped content with its story (a new install's first scene), loaded once.
inline const GameContent& StoryContent()
{
    static std::unique_ptr<GameContent> content = [] {
        std::vector<std::string> problems;
        return GameContent::Load(HEARTHLY_CONTENT_DIR, std::nullopt, problems);
    }();
    return *content;
}

// Takes every draw and does nothing with it: what remains is the game's own cost.
class DiscardingRenderer final : public Platform::IRenderer
{
public:
    void BeginFrame() override {}
    void EndFrame() override {}
    void Clear(Platform::Color) override {}
    void FillRect(const Platform::RectF&, Platform::Color, float) override {}
    void DrawRect(const Platform::RectF&, Platform::Color, float, float) override {}
    void DrawLine(float, float, float, float, Platform::Color, float) override {}
    void DrawSprite(std::string_view, const Platform::RectF&, const Platform::SpriteStyle&) override { ++Draws; }
    bool HasSprite(std::string_view) const override { return true; }
    void DrawText(std::string_view, const Platform::RectF&, const Platform::TextStyle&) override {}
    Platform::TextSize MeasureText(std::string_view text, const Platform::TextStyle& style) override
    {
        return {static_cast<float>(text.size()) * style.Size * 0.5f, style.Size * 1.25f};
    }
    void PushClip(const Platform::RectF&) override {}
    void PopClip() override {}
    int OutputWidth() const override { return 540; }
    int OutputHeight() const override { return 960; }
    float DpiScale() const override { return 1; }
    std::string SaveScreenshot(const std::string&) override { return "no picture"; }
    // With KeepLayers the layers are kept as the SDL renderer keeps them (their draws are discarded
    // too): what the game draws once into a layer, such as the board's ground, is then not drawn
    // again every frame. Off, the game draws everything every frame.
    bool BeginLayer(int layer) override
    {
        if (!KeepLayers || layer < 0 || layer >= static_cast<int>(_kept.size()))
        {
            return false;
        }
        _open = layer;
        _kept[static_cast<size_t>(layer)] = false;
        return true;
    }
    void EndLayer() override
    {
        if (_open >= 0)
        {
            _kept[static_cast<size_t>(_open)] = true;
        }
        _open = -1;
    }
    bool DrawLayer(int layer) override
    {
        return KeepLayers && layer >= 0 && layer < static_cast<int>(_kept.size()) && _kept[static_cast<size_t>(layer)];
    }

    long Draws = 0;
    bool KeepLayers = false;

private:
    std::array<bool, 8> _kept{};
    int _open = -1;
};

// One SDL per program at a time (SDL starts once per process): asking for another window size
// stops the running one first.
inline SdlShell& ShellOfSize(int width, int height)
{
    static std::unique_ptr<SdlShell> shell;
    static int shellWidth = 0;
    static int shellHeight = 0;
    if (shell && (shellWidth != width || shellHeight != height))
    {
        shell.reset();
    }
    if (!shell)
    {
        std::string error;
        Platform::CapturingLog log;
        shell = SdlShell::Start(true, Content().Pack().Sprites, log, error, width, height);
        if (!shell)
        {
            std::fprintf(stderr, "SDL: %s\n", error.c_str());
            std::abort();
        }
        shellWidth = width;
        shellHeight = height;
    }
    return *shell;
}

// The median, the 99th percentile and the worst of a run's samples (sorted in place).
// The calling thread's own account of a stretch of time: CPU time in user code and in the kernel
// (page faults, reclaim of memory under pressure), the page faults, and the times it was taken off
// a core while it could run. A frame that is slow in the kernel with faults was the machine's, not
// the game's.
struct ThreadUsage
{
    double UserMs = 0;
    double SystemMs = 0;
    long MinorFaults = 0;
    long MajorFaults = 0;
    long Preempted = 0;

    static ThreadUsage Now()
    {
        rusage usage{};
        getrusage(RUSAGE_THREAD, &usage);
        auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_usec) / 1000.0; };
        return {ms(usage.ru_utime), ms(usage.ru_stime), usage.ru_minflt, usage.ru_majflt, usage.ru_nivcsw};
    }

    ThreadUsage operator-(const ThreadUsage& earlier) const
    {
        return {UserMs - earlier.UserMs, SystemMs - earlier.SystemMs, MinorFaults - earlier.MinorFaults,
                MajorFaults - earlier.MajorFaults, Preempted - earlier.Preempted};
    }
};

// The machine's memory stall so far (Linux pressure stall information): microseconds in which some
// task waited for memory. -1 where the kernel does not tell.
inline long long MemoryStallMicroseconds()
{
    FILE* file = std::fopen("/proc/pressure/memory", "r");
    if (file == nullptr)
    {
        return -1;
    }
    long long total = -1;
    if (std::fscanf(file, "some avg10=%*f avg60=%*f avg300=%*f total=%lld", &total) != 1)
    {
        total = -1;
    }
    std::fclose(file);
    return total;
}

struct Spread
{
    double Median = 0;
    double P99 = 0;
    double Worst = 0;
};

inline Spread SpreadOf(std::vector<double>& samples)
{
    if (samples.empty())
    {
        return {};
    }
    std::sort(samples.begin(), samples.end());
    return {samples[samples.size() / 2], samples[std::min(samples.size() - 1, samples.size() * 99 / 100)],
            samples.back()};
}

} // namespace Hearthly::Merge::App::Bench
