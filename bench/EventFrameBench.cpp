// The frames of the game's events on the shipped farm (game cost, a renderer that does nothing):
// what the main thread allocates when something happens, not only when nothing does.
//  - SavePoint_Counters: the counters change (a coin), then the frames run until that save point
//    is committed.
//  - SavePoint_Board: a board change (an item moved to a free cell and back) with the counters,
//    until the board file of that save point is written.
//  - SeedLanding: a falling seed is caught and flies to its cell, until it lands there.
// Counters, C++ allocations of the main thread only (the save system's worker allocates on its own
// thread): change_frame_allocs (the frame of the change itself), most_in_a_frame and
// per_event (every frame of the event summed), frames_per_event; and median_ms / p99_ms of the
// main thread's CPU time over the event's frames.

#include "GameApp.h"
#include "GameController/AnimatedCellLockView.h"
#include "GameController/AnimatedItemView.h"
#include "GameModel/Cell.h"
#include "GameModel/CellHelper.h"
#include "GameModel/Grid.h"
#include "GameModel/ICellItem.h"
#include "GameModel/IDraggable.h"
#include "GameScene.h"
#include "Platform/CapturingLog.h"
#include "Platform/ManualClock.h"
#include "Platform/MemoryKeyValueStore.h"
#include "Platform/NullAudio.h"
#include "Platform/Scheduler.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Platform/CountingAllocator.h"
#include "FrameBenchSupport.h"

using namespace Hearthly;
using namespace Hearthly::Merge;
using namespace Hearthly::Merge::App;
using namespace Hearthly::Merge::App::Bench;

namespace
{

struct Game
{
    explicit Game(bool seeds)
    {
        app = std::make_unique<GameApp>(GameApp::Environment{log, clock, loop, renderer, audio, store, clipboard,
                                                             Content().Pack(), *Content().Scene(), true, 1, false, {},
                                                             seeds});
        for (int i = 0; i < 600 && !app->IsReadyToPlay(); ++i)
        {
            Frame();
        }
        app->PressPlay();
        // Everything at rest, the first save points written.
        for (int i = 0; i < 240; ++i)
        {
            Frame();
        }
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

struct EventFigures
{
    std::vector<double> Ms;
    uint64_t ChangeFrameAllocs = 0;
    uint64_t MostInAFrame = 0;
    uint64_t Total = 0;
    uint64_t Frames = 0;
    uint64_t Events = 0;
    bool Unfinished = false;
};

// Runs one event: change() in a frame of its own, then frames until done() (at most 600).
void RunEvent(Game& game, EventFigures& figures, const std::function<void()>& change,
              const std::function<bool()>& done)
{
    uint64_t before = Hearthly::Platform::AllocationCounters::ThreadCppAllocations();
    double start = ThreadCpuMs();
    Hearthly::Platform::AllocationCounters::ArmTrap(true);
    change();
    game.Frame();
    Hearthly::Platform::AllocationCounters::ArmTrap(false);
    figures.Ms.push_back(ThreadCpuMs() - start);
    uint64_t made = Hearthly::Platform::AllocationCounters::ThreadCppAllocations() - before;
    figures.ChangeFrameAllocs += made;
    figures.MostInAFrame = std::max(figures.MostInAFrame, made);
    figures.Total += made;
    ++figures.Frames;
    int frames = 0;
    while (!done())
    {
        if (++frames > 600)
        {
            figures.Unfinished = true;
            break;
        }
        before = Hearthly::Platform::AllocationCounters::ThreadCppAllocations();
        start = ThreadCpuMs();
        Hearthly::Platform::AllocationCounters::ArmTrap(true);
        game.Frame();
        Hearthly::Platform::AllocationCounters::ArmTrap(false);
        figures.Ms.push_back(ThreadCpuMs() - start);
        made = Hearthly::Platform::AllocationCounters::ThreadCppAllocations() - before;
        figures.MostInAFrame = std::max(figures.MostInAFrame, made);
        figures.Total += made;
        ++figures.Frames;
    }
    ++figures.Events;
}

void Report(benchmark::State& state, EventFigures& figures)
{
    if (figures.Events == 0 || figures.Ms.empty())
    {
        state.SkipWithError("no event ran");
        return;
    }
    if (figures.Unfinished)
    {
        state.SkipWithError("an event did not finish in 600 frames");
        return;
    }
    std::sort(figures.Ms.begin(), figures.Ms.end());
    const auto events = static_cast<double>(figures.Events);
    state.counters["median_ms"] = figures.Ms[figures.Ms.size() / 2];
    state.counters["p99_ms"] = figures.Ms[std::min(figures.Ms.size() - 1, figures.Ms.size() * 99 / 100)];
    state.counters["change_frame_allocs"] = static_cast<double>(figures.ChangeFrameAllocs) / events;
    state.counters["most_in_a_frame"] = static_cast<double>(figures.MostInAFrame);
    state.counters["per_event"] = static_cast<double>(figures.Total) / events;
    state.counters["frames_per_event"] = static_cast<double>(figures.Frames) / events;
}

void BM_SavePoint_Counters(benchmark::State& state)
{
    Game game(false);
    auto& save = game.app->SaveSystem();
    EventFigures figures;
    for (auto _ : state)
    {
        const int64_t commits = save.CommitCount();
        RunEvent(
            game, figures, [&] { game.app->Stats().SetCoins(game.app->Stats().Coins() + 1); },
            [&] { return save.CommitCount() > commits && !save.HasPendingChanges(); });
        state.SetIterationTime(figures.Ms.back() / 1000.0);
    }
    Report(state, figures);
}
BENCHMARK(BM_SavePoint_Counters)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

// The first item that can be dragged and a free open cell: the item goes there and back.
struct Move
{
    Platform::CellPosition From;
    Platform::CellPosition To;
};

std::optional<Move> FindMove(Grid& board)
{
    std::optional<Platform::CellPosition> from;
    std::optional<Platform::CellPosition> to;
    for (const auto& cell : board.Cells())
    {
        if (!CellHelper::IsOpen(*cell) || cell->IsLocked() || cell->IsBusy())
            continue;
        if (!from && !cell->IsEmmpty() && cell->CellItem()->HasAttribute<IDraggable>())
            from = cell->Position();
        else if (!to && cell->IsEmmpty())
            to = cell->Position();
    }
    if (!from || !to)
        return std::nullopt;
    return Move{*from, *to};
}

void BM_SavePoint_Board(benchmark::State& state)
{
    Game game(false);
    auto& save = game.app->SaveSystem();
    auto& board = game.app->Board();
    const auto move = FindMove(board);
    if (!move)
    {
        state.SkipWithError("no item to move");
        return;
    }
    EventFigures figures;
    bool there = false;
    for (auto _ : state)
    {
        const int64_t writes = save.BoardWriteCount();
        const auto from = there ? move->To : move->From;
        const auto to = there ? move->From : move->To;
        RunEvent(
            game, figures,
            [&]
            {
                auto item = board.GetCell(from)->CellItem();
                board.ClearCell(from);
                board.SetCellItem(to, item);
                game.app->Stats().SetCoins(game.app->Stats().Coins() + 1);
            },
            [&] { return save.BoardWriteCount() > writes && !save.HasPendingChanges(); });
        there = !there;
        state.SetIterationTime(figures.Ms.back() / 1000.0);
    }
    Report(state, figures);
}
BENCHMARK(BM_SavePoint_Board)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);

void BM_SeedLanding(benchmark::State& state)
{
    Game game(true);
    GameScene* scene = game.app->ActiveGameScene();
    auto* seeds = scene->Seeds();
    seeds->StartSeeds();
    EventFigures figures;
    for (auto _ : state)
    {
        // A seed in the air, not yet caught.
        FlyingSeeds::FlyingSeedSprite* seed = nullptr;
        for (int i = 0; i < 20000 && seed == nullptr; ++i)
        {
            for (auto* flying : seeds->ActiveSeeds())
            {
                if (!flying->IsCaught())
                {
                    seed = flying;
                    break;
                }
            }
            if (seed == nullptr)
            {
                game.Frame();
            }
        }
        if (seed == nullptr)
        {
            state.SkipWithError("no seed fell");
            return;
        }
        // Room on the board (the farm starts full, and stars land items too): a seed with no free
        // cell is not caught.
        if (game.app->Board().FreeCellsCount() == 0)
        {
            for (const auto& cell : game.app->Board().Cells())
            {
                if (CellHelper::IsOpen(*cell) && !cell->IsLocked() && !cell->IsBusy() && !cell->IsEmmpty() &&
                    cell->CellItem()->HasAttribute<IDraggable>())
                {
                    game.app->Board().ClearCell(cell->Position());
                    break;
                }
            }
            game.Frame();
        }
        Platform::CellPosition target;
        bool caught = false;
        RunEvent(
            game, figures,
            [&]
            {
                seed->OnPointerDown(seed->Position());
                caught = seed->IsCaught();
                target = seed->TargetCell();
            },
            [&]
            {
                const Cell* cell = game.app->Board().GetCell(target);
                return cell != nullptr && !cell->IsEmmpty() && !cell->IsBusy();
            });
        if (!caught)
        {
            state.SkipWithError("the seed was not caught: no free cell");
            return;
        }
        state.SetIterationTime(figures.Ms.back() / 1000.0);
        // Room for the next one: the landed seed goes.
        game.app->Board().ClearCell(target);
        for (int i = 0; i < 30; ++i)
        {
            game.Frame();
        }
    }
    Report(state, figures);
}
BENCHMARK(BM_SeedLanding)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace
