// Boards of growing size, side x side cells with an item on every cell, played as levels of their
// own into a renderer that draws nothing:
//  - BM_BoardLoad: from the game's composition to the first frame after Play (the level imported,
//    every item's view made); wall time, one run per size, so the growth with the cell count shows;
//  - BM_DragFrame_GameCost: the game's own cost of a frame while an item is dragged into a new
//    cell every frame, once the board is at rest (median_ms, p99_ms of the main thread's CPU time,
//    allocs_per_frame of the main thread, sprites_per_frame: how much of the board is drawn).

#include "GameApp.h"
#include "GameContent.h"
#include "GameModel/Cell.h"
#include "GameModel/CellHelper.h"
#include "GameModel/ICellItem.h"
#include "GameModel/IDraggable.h"
#include "Platform/ManualClock.h"
#include "Platform/MemoryKeyValueStore.h"
#include "Platform/NullAudio.h"
#include "Platform/Scheduler.h"

#include <benchmark/benchmark.h>

#include <chrono>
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

struct Board
{
    explicit Board(const Config::SceneConfig& scene)
    {
        app = std::make_unique<GameApp>(GameApp::Environment{log, clock, loop, renderer, audio, store, clipboard,
                                                             Content().Pack(), scene, false, 1, false, {}, false});
        for (int i = 0; i < 100000 && !app->IsReadyToPlay(); ++i)
        {
            Frame();
        }
        app->PressPlay();
        Frame();
    }

    void Frame() { StepFrame(loop, *app, renderer); }

    Platform::ManualClock clock;
    Platform::Scheduler loop{clock};
    Platform::CapturingLog log;
    Platform::MemoryKeyValueStore store;
    NoClipboard clipboard;
    DiscardingRenderer renderer;
    Platform::NullAudio audio;
    std::unique_ptr<GameApp> app;
};

void BM_BoardLoad(benchmark::State& state)
{
    const int side = static_cast<int>(state.range(0));
    const auto scene = SquareBoard(Content().Pack(), side);
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        Board board(scene);
        const auto spent = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(std::chrono::duration<double>(spent).count());
        state.counters["cells"] = static_cast<double>(board.app->Board().CellsCount());
        state.counters["playing"] = board.app->IsPlaying() ? 1 : 0;
        state.PauseTiming();
        board.app.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BoardLoad)
    ->Arg(10)
    ->Arg(20)
    ->Arg(30)
    ->Arg(50)
    ->Arg(70)
    ->Arg(100)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Arguments: the board's side; 1 to keep the renderer's layers as the SDL renderer does (the
// ground drawn once), 0 to draw everything every frame.
void BM_DragFrame_GameCost(benchmark::State& state)
{
    const int side = static_cast<int>(state.range(0));
    Board board(SquareBoard(Content().Pack(), side));
    board.renderer.KeepLayers = state.range(1) != 0;
    // The items' first clips play out over the first half second after Play (on every item of the
    // board at once); the drag starts on the board at rest.
    for (int i = 0; i < 60; ++i)
    {
        board.Frame();
    }
    Platform::Vector2 held{-1, -1};
    for (const auto& cell : board.app->Board().Cells())
    {
        if (CellHelper::IsOpen(*cell) && !cell->IsEmmpty() && !cell->IsLocked() &&
            cell->CellItem()->HasAttribute<IDraggable>())
        {
            held = board.app->CellToScreen(cell->Column(), cell->Row());
            break;
        }
    }
    board.app->HandleInput(MouseAt(Platform::PointerPhase::Down, held));
    board.Frame();
    std::vector<double> samples;
    samples.reserve(1 << 16);
    int step = 0;
    const auto drawsBefore = board.renderer.Draws;
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        ++step;
        const uint64_t allocationsBefore = Hearthly::Platform::AllocationCounters::ThreadCppAllocations();
        const double start = ThreadCpuMs();
        Hearthly::Platform::AllocationCounters::ArmTrap(true);
        board.app->HandleInput(
            MouseAt(Platform::PointerPhase::Move, board.app->CellToScreen(step % side, (step / side) % side)));
        board.Frame();
        Hearthly::Platform::AllocationCounters::ArmTrap(false);
        const double spent = ThreadCpuMs() - start;
        allocations += Hearthly::Platform::AllocationCounters::ThreadCppAllocations() - allocationsBefore;
        samples.push_back(spent);
        state.SetIterationTime(spent / 1000.0);
    }
    board.app->HandleInput(MouseAt(Platform::PointerPhase::Up, held));
    board.Frame();
    const Spread time = SpreadOf(samples);
    state.counters["median_ms"] = time.Median;
    state.counters["p99_ms"] = time.P99;
    state.counters["allocs_per_frame"] =
        samples.empty() ? 0 : static_cast<double>(allocations) / static_cast<double>(samples.size());
    // How much of the board the screen shows.
    state.counters["sprites_per_frame"] =
        samples.empty() ? 0 : static_cast<double>(board.renderer.Draws - drawsBefore) / static_cast<double>(samples.size());
}
BENCHMARK(BM_DragFrame_GameCost)
    ->Args({50, 0})
    ->Args({100, 0})
    ->Args({100, 1})
    ->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace
