// The free-cell searches asked on every production step, reward and tap, and the run loop under load.

#include "Config/GameConfig.h"
#include "Config/AsteroidsConfig.h"
#include "Config/ChestsConfig.h"
#include "GameMessageSystem/GameMessages.h"
#include "GameModel/Cell.h"
#include "GameModel/CellHelper.h"
#include "GameModel/GameModelFactories.h"
#include "GameModel/Grid.h"
#include "Platform/Async.h"
#include "Platform/CapturingLog.h"
#include "Platform/Localisation.h"
#include "Platform/ManualClock.h"
#include "Platform/ScriptedRandom.h"
#include "Platform/TileMap.h"
#include "PlayerStats/PlayerStats.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace Hearthly::Merge;
using namespace Hearthly::Platform;

namespace
{

// A square-ish board of n cells, every other cell holding a log, so half the cells are free.
struct Board
{
    // Fills the board row by row: with 1000 cells the side is 32 (the root 31.6 rounded up), so
    // cell 33 sits at column 1, row 1, and the last row holds only 8 cells.
    explicit Board(int cells)
    {
        // The factories take the grid in their constructor, so the grid can only be given its item
        // factory afterwards, and must have it before the first log is placed.
        grid.SetCellItemsFactory(factories.CellItems);
        CellHelper::Init(stats, tilemap);
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(cells))));
        for (int i = 0; i < cells; ++i)
        {
            const CellPosition position{i % side, i / side, 0};
            grid.AddCell(position);
            // All the sizes run here (100, 1000, 10000) give an even side (10, 32, 100), so the
            // parity of i is the parity of the column: logs fill the even columns and the odd ones
            // stay free.
            if (i % 2 == 0)
            {
                auto item = factories.CellItems.Create();
                item->Init(ItemId::Log);
                item->MakeMergable();
                grid.SetCellItem(position, item);
            }
        }
        // With 100 cells the centre is column 5, which is free; with 1000 and 10000 it is column
        // 16 or 50, which holds a log.
        centre = {side / 2, side / 2, 0};
        centreWorld = tilemap.CellToWorld(centre);
    }
    // The body runs before the members are destroyed, so the helper is reset while stats and
    // tilemap still exist.
    ~Board() { CellHelper::Reset(); }

    // Members are built in this order, and later ones take earlier ones: messages needs
    // localisation, loop needs clock, the grid needs all the services and the factories need the
    // grid.
    Config::GameConfig config;
    Config::ChestsConfig chests;
    Config::AsteroidsConfig asteroids;
    Localisation localisation;
    GameMessages messages{localisation};
    ManualClock clock;
    Scheduler loop{clock};
    CapturingLog log;
    ScriptedRandom random;
    PlayerStats stats;
    TileMap tilemap;
    Grid grid{config, chests, asteroids, nullptr, messages, localisation, loop, log, random};
    GameModelFactories factories{grid,         config, chests, stats,  messages,
                                 localisation, loop,   clock,  random, log};
    CellPosition centre;
    Vector3 centreWorld;
};

void BM_FreeCellsCount_Warm(benchmark::State& state)
{
    Board board(static_cast<int>(state.range(0)));
    // One untimed call first, so that the loop measures only repeated questions to a board that
    // has not changed.
    board.grid.FreeCellsCount();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(board.grid.FreeCellsCount());
    }
}

void BM_FreeCellsCount_AfterChange(benchmark::State& state)
{
    Board board(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        // Tells the grid of a change without making one, so the answer stays the same; the cost of
        // the notice is part of the measured time.
        board.grid.OnStateChanged();
        benchmark::DoNotOptimize(board.grid.FreeCellsCount());
    }
}

void BM_NearestFreeCellByPosition_Warm(benchmark::State& state)
{
    Board board(static_cast<int>(state.range(0)));
    board.grid.FreeCellsCount();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(board.grid.GetNearestFreeCell(board.centre));
    }
}

void BM_NearestFreeCellByPosition_AfterChange(benchmark::State& state)
{
    Board board(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        board.grid.OnStateChanged();
        benchmark::DoNotOptimize(board.grid.GetNearestFreeCell(board.centre));
    }
}

// The world-position search always scans the board: warm or after a change cost the same.
void BM_NearestFreeCellByWorldPosition_Warm(benchmark::State& state)
{
    Board board(static_cast<int>(state.range(0)));
    board.grid.FreeCellsCount();
    for (auto _ : state)
    {
        // Passing a Vector3 instead of a CellPosition picks the world-position overload; the point
        // was converted when the board was built, so the conversion is not timed.
        benchmark::DoNotOptimize(board.grid.GetNearestFreeCell(board.centreWorld));
    }
}

void BM_NearestFreeCellByWorldPosition_AfterChange(benchmark::State& state)
{
    Board board(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        board.grid.OnStateChanged();
        benchmark::DoNotOptimize(board.grid.GetNearestFreeCell(board.centreWorld));
    }
}

BENCHMARK(BM_FreeCellsCount_Warm)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_FreeCellsCount_AfterChange)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_NearestFreeCellByPosition_Warm)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_NearestFreeCellByPosition_AfterChange)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_NearestFreeCellByWorldPosition_Warm)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_NearestFreeCellByWorldPosition_AfterChange)->Arg(100)->Arg(1000)->Arg(10000);

// 100,000 waiting coroutines whose timers fall due over one second of manual time.
void BM_RunLoop_100000TimersFallingDue(benchmark::State& state)
{
    constexpr int Count = 100000;
    for (auto _ : state)
    {
        // Building the coroutines is not timed; each iteration gets its own clock and loop, so the
        // delays start from the same state.
        state.PauseTiming();
        ManualClock clock;
        Scheduler loop(clock);
        // Held as plain tasks: spawning this many into one AsyncScope costs more than running them.
        std::vector<Task<void>> waits;
        waits.reserve(Count);
        int64_t resumed = 0;
        for (int i = 0; i < Count; ++i)
        {
            // The lambda captures nothing and takes all it needs as parameters, because the
            // closure is a temporary that is gone before the coroutine resumes; parameters live on
            // in the coroutine's frame. The references stay valid, as loop and resumed outlive the
            // tasks.
            waits.push_back(
                [](Scheduler& l, int64_t delay, int64_t& counter) -> Task<void>
                {
                    co_await l.Delay(delay);
                    // Delays run from 1 to 1000 ms, 100 coroutines to each millisecond, so the
                    // single advance by 1000 has to reach the last group exactly on its due time.
                    ++counter;
                }(loop, 1 + i % 1000, resumed));
        }
        state.ResumeTiming();
        loop.AdvanceBy(1000);
        benchmark::DoNotOptimize(resumed);
        state.PauseTiming();
        if (resumed != Count)
        {
            state.SkipWithError("not every timer ran");
        }
        // The finished coroutines are freed while the timer is still paused, and timing is resumed
        // before the next iteration begins.
        waits.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * Count);
}

void BM_Events_100000RaisesTo10Handlers(benchmark::State& state)
{
    constexpr int Count = 100000;
    Event<int> event;
    std::vector<ScopedConnection> connections;
    // One iteration adds 10 x 4,999,950,000, about 50 billion, which is far beyond 32 bits.
    int64_t sum = 0;
    for (int h = 0; h < 10; ++h)
    {
        connections.emplace_back(event.Subscribe([&sum](int value) { sum += value; }));
    }
    for (auto _ : state)
    {
        for (int i = 0; i < Count; ++i)
        {
            event.Raise(i);
        }
        benchmark::DoNotOptimize(sum);
    }
    // Counts raises, not handler calls: an iteration is 100,000 items but a million calls.
    state.SetItemsProcessed(state.iterations() * Count);
}

BENCHMARK(BM_RunLoop_100000TimersFallingDue)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Events_100000RaisesTo10Handlers)->Unit(benchmark::kMillisecond);

} // namespace
