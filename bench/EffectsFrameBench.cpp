// Frames of the shipped farm with the game's effects running, drawn by SDL's software renderer on
// the offscreen driver (the phone's budget is 16.7 ms):
//  - "Merges": merge bursts on four cells every 20 frames (about four bursts alive at any time);
//  - "LevelUpCelebration": the level-up popup up, its rays turning and its confetti thrown again
//    every 3 s;
//  - "Quiet": the same board with nothing bursting, for comparison;
//  - "Counting": the coin counter counting up a gain every half second.
// Counters: median_ms and p99_ms of the main thread's CPU time per frame, particles (alive, mean)
// and allocs_per_frame once warm (operator new is replaced in this program only; SDL's own mallocs
// are not counted). A counter that counts shows a new number in most frames, and the renderer's
// text cache keeps each new text, so "Counting" reports its allocations apart
// (allocs_per_counting_frame), the save system's save point of the changed coins included.

#include "Effects/BoardEffects.h"
#include "GameApp.h"
#include "GameContent.h"
#include "GameLoader/IClipboard.h"
#include "GameModel/Cell.h"
#include "GameModel/CellHelper.h"
#include "GameModel/Grid.h"
#include "GameModel/ICellItem.h"
#include "GameScene.h"
#include "Platform/CapturingLog.h"
#include "Platform/ManualClock.h"
#include "Platform/MemoryKeyValueStore.h"
#include "Platform/Scheduler.h"
#include "PlayerInfo/IPlayerInfo.h"
#include "SdlShell.h"
#include "UI/LevelUpCelebration.h"
#include "UI/LevelUpPopup.h"
#include "UI/UiCoins.h"
#include "UI/UiController.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "Platform/CountingAllocator.h"
#include "FrameBenchSupport.h"

using namespace Hearthly;
using namespace Hearthly::Merge;
using namespace Hearthly::Merge::App;
using namespace Hearthly::Merge::App::Bench;

namespace
{

SdlShell& Shell()
{
    static std::unique_ptr<SdlShell> shell = []
    {
        std::string error;
        Platform::CapturingLog log;
        auto started = SdlShell::Start(true, Content().Pack().Sprites, log, error);
        if (!started)
        {
            std::fprintf(stderr, "SDL: %s\n", error.c_str());
            std::abort();
        }
        return started;
    }();
    return *shell;
}

// The farm at the first frame after Play, without seeds and stars (they would change the board).
struct Game
{
    Game()
    {
        app = std::make_unique<GameApp>(GameApp::Environment{log,
                                                             clock,
                                                             loop,
                                                             Shell().Renderer(),
                                                             Shell().Audio(),
                                                             store,
                                                             clipboard,
                                                             Content().Pack(),
                                                             *Content().Scene(),
                                                             true,
                                                             1,
                                                             false,
                                                             {},
                                                             false});
        for (int i = 0; i < 600 && !app->IsReadyToPlay(); ++i)
        {
            Frame();
        }
        app->PressPlay();
        Frame();
    }

    void Frame() { StepFrame(loop, *app, Shell().Renderer()); }

    Platform::ManualClock clock;
    Platform::Scheduler loop{clock};
    Platform::CapturingLog log;
    Platform::MemoryKeyValueStore store;
    NoClipboard clipboard;
    std::unique_ptr<GameApp> app;
};

enum class Scene
{
    Merges,
    Celebration,
    Quiet,
    Counting,
};

void Run(benchmark::State& state, Scene scene)
{
    constexpr int WarmFrames = 240;
    constexpr int BurstEvery = 20;
    constexpr int ConfettiEvery = 180;
    constexpr int CountEvery = 30;
    Game game;
    GameScene* gameScene = game.app->ActiveGameScene();
    Ui::UiController* ui = game.app->Interface();
    if (gameScene == nullptr || ui == nullptr)
    {
        state.SkipWithError("the game scene did not start");
        return;
    }
    // Four items in the middle of the open board, as if each had just been made by a merge.
    Grid::CellItemList merged;
    for (const auto& cell : game.app->Board().Cells())
    {
        if (merged.size() < 4 && CellHelper::IsOpen(*cell) && !cell->IsEmmpty() && !cell->IsLocked() &&
            cell->Row() >= 1)
        {
            merged.push_back(cell->CellItem());
        }
    }
    if (scene == Scene::Celebration)
    {
        ui->LevelUp().Show();
    }
    int frame = 0;
    const auto play = [&]
    {
        if (scene == Scene::Merges && frame % BurstEvery == 0)
        {
            game.app->Board().ItemsProducedByMerge().Raise(merged);
        }
        if (scene == Scene::Celebration && frame % ConfettiEvery == 0)
        {
            ui->Celebration().Play(ui->LevelUp());
        }
        const bool counts = scene == Scene::Counting && frame % CountEvery == 0;
        if (counts)
        {
            game.app->Player().AddCoins(250);
        }
        ++frame;
    };
    for (int i = 0; i < WarmFrames; ++i)
    {
        play();
        game.Frame();
    }
    std::vector<double> samples;
    samples.reserve(16384);
    uint64_t allocations = 0;
    uint64_t countingAllocations = 0;
    uint64_t countingFrames = 0;
    double particles = 0;
    for (auto _ : state)
    {
        // The player's moves come before the frame: a merge makes its items (the event hands each
        // listener its own list), a reward adds coins. The frame that shows them is measured.
        const bool counting =
            ui->Coins().Count().IsTicking() || (scene == Scene::Counting && frame % CountEvery == 0);
        play();
        const uint64_t before = Hearthly::Platform::AllocationCounters::Allocations();
        const double start = ThreadCpuMs();
        Hearthly::Platform::AllocationCounters::ArmTrap(scene != Scene::Counting);
        game.Frame();
        Hearthly::Platform::AllocationCounters::ArmTrap(false);
        const double spent = ThreadCpuMs() - start;
        const uint64_t made = Hearthly::Platform::AllocationCounters::Allocations() - before;
        allocations += made;
        if (counting)
        {
            countingAllocations += made;
            ++countingFrames;
        }
        particles += static_cast<double>(gameScene->BoardBursts().Particles().ActiveCount() +
                                         ui->Celebration().Particles().ActiveCount());
        samples.push_back(spent);
        state.SetIterationTime(spent / 1000.0);
    }
    std::sort(samples.begin(), samples.end());
    if (samples.empty())
    {
        return;
    }
    const auto frames = static_cast<double>(samples.size());
    state.counters["median_ms"] = samples[samples.size() / 2];
    state.counters["p99_ms"] = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
    state.counters["particles"] = particles / frames;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    if (scene == Scene::Counting)
    {
        state.counters["allocs_per_counting_frame"] =
            countingFrames > 0
                ? static_cast<double>(countingAllocations) / static_cast<double>(countingFrames)
                : 0;
        state.counters["counting_share"] = static_cast<double>(countingFrames) / frames;
    }
}

void BM_EffectsFrame_Merges(benchmark::State& state)
{
    Run(state, Scene::Merges);
}
BENCHMARK(BM_EffectsFrame_Merges)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_EffectsFrame_LevelUpCelebration(benchmark::State& state)
{
    Run(state, Scene::Celebration);
}
BENCHMARK(BM_EffectsFrame_LevelUpCelebration)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_EffectsFrame_Quiet(benchmark::State& state)
{
    Run(state, Scene::Quiet);
}
BENCHMARK(BM_EffectsFrame_Quiet)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_EffectsFrame_Counting(benchmark::State& state)
{
    Run(state, Scene::Counting);
}
BENCHMARK(BM_EffectsFrame_Counting)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace
