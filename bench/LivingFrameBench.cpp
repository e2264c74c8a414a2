// The living board's frame on the shipped farm with the HUD, in two figures:
//  - the game's own cost: input, run loop, tweens, every item view's figure, the board and the
//    interface drawn into a renderer that does nothing (what the game itself spends per frame);
//  - the whole frame drawn by SDL's software renderer on the offscreen driver.
// Scenes: "Living" has every item view playing a looping clip, a wave of seeds falling and an
// item's panel up; "Idle" has nothing moving (no seeds, no stars, every figure at rest).
// Counters: median_ms and p99_ms of the main thread's CPU time per frame (process_p99_ms with the
// save system's worker, which writes a save point after each star landing), allocs_per_frame once warm
// and allocs_per_quiet_frame over the frames at least 5 s after the board last changed (operator new is
// replaced in this program only), and the main thread's C allocations (SDL's mallocs among them) over
// the same quiet frames: c_allocs_per_quiet_frame and c_allocs_quiet_max. The software frames run at
// 360x640, 540x960 and 1080x1920.

#include "Config/ContentPack.h"
#include "GameApp.h"
#include "GameContent.h"
#include "GameController/AnimatedCellLockView.h"
#include "GameController/AnimatedItemView.h"
#include "GameLoader/IClipboard.h"
#include "GameModel/Cell.h"
#include "GameModel/CellHelper.h"
#include "GameModel/ICellItem.h"
#include "GameModel/IDraggable.h"
#include "GameScene.h"
#include "Platform/CapturingLog.h"
#include "Platform/IRenderer.h"
#include "Platform/ManualClock.h"
#include "Platform/MemoryKeyValueStore.h"
#include "Platform/NullAudio.h"
#include "Platform/Scheduler.h"
#include "SdlShell.h"
#include "UI/UiController.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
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

SdlShell& Shell(int width = SdlShell::WindowWidth, int height = SdlShell::WindowHeight)
{
    return ShellOfSize(width, height);
}

struct Game
{
    Game(Platform::IRenderer& output, Platform::IAudio& audio, bool living) : renderer(&output)
    {
        app = std::make_unique<GameApp>(GameApp::Environment{log, clock, loop, output, audio, store, clipboard,
                                                             Content().Pack(), *Content().Scene(), true, 1, false, {},
                                                             living});
        for (int i = 0; i < 600 && !app->IsReadyToPlay(); ++i)
        {
            Frame();
        }
        app->PressPlay();
        Frame();
        if (!living)
        {
            // Let every figure come to rest, then hold the looping ones (the rocking locks) in
            // their pose: nothing moves.
            for (int i = 0; i < 120; ++i)
            {
                Frame();
            }
            GameScene* scene = app->ActiveGameScene();
            for (const auto& cell : app->Board().Cells())
            {
                auto* view = scene->Controller().GetView(*cell);
                if (auto* item = dynamic_cast<AnimatedItemView*>(view); item && item->SkeletonAniatrion())
                {
                    item->SkeletonAniatrion()->SetEnabled(false);
                }
                if (auto* lock = dynamic_cast<AnimatedCellLockView*>(view); lock && lock->SkeletonAniatrion())
                {
                    lock->SkeletonAniatrion()->SetEnabled(false);
                }
            }
            return;
        }
        GameScene* scene = app->ActiveGameScene();
        scene->Seeds()->StartSeeds();
        // An item's panel up: a tap on the first item the player can touch.
        for (const auto& cell : app->Board().Cells())
        {
            if (CellHelper::IsOpen(*cell) && !cell->IsEmmpty() && !cell->IsLocked() &&
                cell->CellItem()->HasAttribute<IDraggable>())
            {
                const auto at = app->CellToScreen(cell->Column(), cell->Row());
                Mouse(Platform::PointerPhase::Down, at);
                Frame();
                Mouse(Platform::PointerPhase::Up, at);
                Frame();
                break;
            }
        }
        // Every item view plays a looping clip.
        const auto* rig = Content().Pack().Skeletons.FindRig(Content().Pack().ItemsAnimations._rig);
        for (const auto& cell : app->Board().Cells())
        {
            auto* view = dynamic_cast<AnimatedItemView*>(scene->Controller().GetView(*cell));
            if (view != nullptr && view->SkeletonAniatrion() != nullptr && rig != nullptr)
            {
                view->SkeletonAniatrion()->SetEnabled(true);
                view->SkeletonAniatrion()->State().SetAnimation(AnimatedItemView::Track, "ProducingIdle", true);
                ++animating;
            }
        }
    }

    void Frame() { StepFrame(loop, *app, *renderer); }

    void Mouse(Platform::PointerPhase phase, Platform::Vector2 at) { app->HandleInput(MouseAt(phase, at)); }

    Platform::ManualClock clock;
    Platform::Scheduler loop{clock};
    Platform::CapturingLog log;
    Platform::MemoryKeyValueStore store;
    NoClipboard clipboard;
    Platform::IRenderer* renderer;
    std::unique_ptr<GameApp> app;
    int animating = 0;
};

void Run(benchmark::State& state, Platform::IRenderer& renderer, Platform::IAudio& audio, bool living)
{
    Game game(renderer, audio, living);
    // Warm: pools, tweens and caches reach their size.
    for (int i = 0; i < 240; ++i)
    {
        game.Frame();
    }
    std::vector<double> samples;
    samples.reserve(16384);
    std::vector<double> processSamples;
    processSamples.reserve(16384);
    uint64_t allocations = 0;
    // A star that lands puts a new item on the board, which the save system then writes on its
    // worker and confirms some frames later: the frames of those few seconds allocate by nature
    // and are counted apart from the quiet ones.
    constexpr int SettleFrames = 300;
    int sinceChange = SettleFrames;
    uint64_t quietAllocations = 0;
    uint64_t quietCAllocations = 0;
    uint64_t quietCMost = 0;
    uint64_t quietFrames = 0;
    uint64_t boardChanges = 0;
    auto changes = game.app->Board().StateChanged().Subscribe([&boardChanges] { ++boardChanges; });
    for (auto _ : state)
    {
        const uint64_t changesBefore = boardChanges;
        const auto* stars = game.app->ActiveGameScene()->Stars();
        const size_t starsBefore = stars != nullptr ? stars->Flights().size() : 0;
        const uint64_t before = Hearthly::Platform::AllocationCounters::Allocations();
        const uint64_t cBefore = Hearthly::Platform::AllocationCounters::CAllocations();
        const double start = ThreadCpuMs();
        const double processStart = ProcessCpuMs();
        Hearthly::Platform::AllocationCounters::ArmTrap(sinceChange >= SettleFrames && starsBefore == 0);
        game.Frame();
        Hearthly::Platform::AllocationCounters::ArmTrap(false);
        const double spent = ThreadCpuMs() - start;
        const double processSpent = ProcessCpuMs() - processStart;
        const uint64_t made = Hearthly::Platform::AllocationCounters::Allocations() - before;
        const uint64_t cMade = Hearthly::Platform::AllocationCounters::CAllocations() - cBefore;
        allocations += made;
        // A star setting off puts its item on the board already.
        const bool starOff = stars != nullptr && stars->Flights().size() > starsBefore;
        sinceChange = boardChanges == changesBefore && !starOff ? sinceChange + 1 : 0;
        if (sinceChange >= SettleFrames)
        {
            quietAllocations += made;
            quietCAllocations += cMade;
            quietCMost = std::max(quietCMost, cMade);
            ++quietFrames;
        }
        samples.push_back(spent);
        processSamples.push_back(processSpent);
        state.SetIterationTime(spent / 1000.0);
    }
    std::sort(samples.begin(), samples.end());
    if (samples.empty())
    {
        return;
    }
    state.counters["median_ms"] = samples[samples.size() / 2];
    state.counters["p99_ms"] = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
    std::sort(processSamples.begin(), processSamples.end());
    state.counters["process_p99_ms"] =
        processSamples[std::min(processSamples.size() - 1, processSamples.size() * 99 / 100)];
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(samples.size());
    state.counters["allocs_per_quiet_frame"] =
        quietFrames > 0 ? static_cast<double>(quietAllocations) / static_cast<double>(quietFrames) : 0;
    state.counters["c_allocs_per_quiet_frame"] =
        quietFrames > 0 ? static_cast<double>(quietCAllocations) / static_cast<double>(quietFrames) : 0;
    state.counters["c_allocs_quiet_max"] = static_cast<double>(quietCMost);
    state.counters["board_changes"] = static_cast<double>(boardChanges);
    state.counters["views_animating"] = game.animating;
    const auto* scene = game.app->ActiveGameScene();
    state.counters["seeds_in_air"] =
        scene != nullptr && scene->Seeds() != nullptr ? static_cast<double>(scene->Seeds()->ActiveSeeds().size()) : 0;
    state.counters["panel_up"] = game.app->Interface() && game.app->Interface()->PanelUp() != nullptr ? 1 : 0;
}

void BM_GameCost_Living(benchmark::State& state)
{
    DiscardingRenderer renderer;
    Platform::NullAudio audio;
    Run(state, renderer, audio, true);
}
BENCHMARK(BM_GameCost_Living)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_GameCost_Idle(benchmark::State& state)
{
    DiscardingRenderer renderer;
    Platform::NullAudio audio;
    Run(state, renderer, audio, false);
}
BENCHMARK(BM_GameCost_Idle)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Arguments: the window's width and height.
void BM_SoftwareFrame_Living(benchmark::State& state)
{
    SdlShell& shell = Shell(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    Run(state, shell.Renderer(), shell.Audio(), true);
}
BENCHMARK(BM_SoftwareFrame_Living)
    ->Args({360, 640})
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

void BM_SoftwareFrame_Idle(benchmark::State& state)
{
    SdlShell& shell = Shell(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    Run(state, shell.Renderer(), shell.Audio(), false);
}
BENCHMARK(BM_SoftwareFrame_Idle)
    ->Args({360, 640})
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

} // namespace
