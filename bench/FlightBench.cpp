// The cost of the flights themselves on the shipped content: 20 pictures in the air across a
// 9 x 11 board, each frame moving every picture along its screen path and drawing it (to the null
// renderer, so only our side is measured). Frames are timed one by one for the median and the
// 99th percentile; allocations are counted in the frames that only fly (no flight starts).

#include "Config/ContentPack.h"
#include "GameController/FlightView.h"
#include "GameController/SpritesConfigAggregator.h"
#include "GameMessageSystem/GameMessages.h"
#include "GameModel/Cell.h"
#include "GameModel/GameModelFactories.h"
#include "GameModel/Grid.h"
#include "GameView/CellItemMovingAnimator.h"
#include "Platform/CapturingLog.h"
#include "Platform/ManualClock.h"
#include "Platform/NullRenderer.h"
#include "Platform/OrthoCamera.h"
#include "Platform/Scheduler.h"
#include "Platform/StdRandom.h"
#include "Platform/TileMap.h"
#include "Platform/Tween/Tweener.h"
#include "PlayerStats/PlayerStats.h"

#include <benchmark/benchmark.h>

#include <ctime>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "Platform/CountingAllocator.h"

namespace
{

using namespace Hearthly;
using namespace Hearthly::Merge;

constexpr int Columns = 9;
constexpr int Rows = 11;
constexpr int InTheAir = 20;
// One step for both the scheduler and the tweener. It is virtual time, so the flights cover the
// same path per frame however fast the machine runs.
constexpr int64_t FrameMs = 16;

// The pack loads on the first call and then lives until the process ends, so both benchmarks share
// it and every Scene can refer to its parts. Both call this before their timed loop, which keeps
// loading out of the figures.
const Config::ContentPack& Content()
{
    static std::vector<std::string> problems;
    static auto pack = Config::ContentPack::Load(HEARTHLY_CONTENT_DIR, problems);
    return *pack;
}

// CPU time of the calling thread only, so waiting and other threads add nothing. For example, 2 s
// and 500,000 ns give 2000.5.
double CpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The order of the fields matters: members are built in the order they are declared, and later
// ones take references or pointers to earlier ones, such as Loop to Clock, Factories to Board and
// Animator to nearly all of them.
struct Scene
{
    explicit Scene(const Config::ContentPack& pack)
        : Stats(pack.PlayerStats, &Log), Messages(pack.Texts),
          Board(pack.Game, pack.Chests, pack.Asteroids, nullptr, Messages, pack.Texts, Loop, Log, Random),
          Factories(Board, pack.Game, pack.Chests, Stats, Messages, pack.Texts, Loop, Clock, Random, Log),
          Sprites(pack.Game, pack.Chests, pack.RemoveTypes), Pictures(&Tweener),
          Animator({.Board = Board,
                    .TileMap = Tiles,
                    .SpritesConfig = Sprites,
                    .Pictures = Pictures,
                    .Tweener = Tweener,
                    .Loop = Loop,
                    .Log = Log,
                    .MainCamera = &Camera,
                    .Factories = &Factories})
    {
        // The board and the factories need each other. Factories takes the finished Board in its
        // constructor, so the board gets its item factory only here.
        Board.SetCellItemsFactory(Factories.CellItems);
        for (int y = 0; y < Rows; ++y)
        {
            for (int x = 0; x < Columns; ++x)
            {
                Board.AddCell({x, y, 0});
            }
        }
    }
    // Factories is declared after Board and so is destroyed before it. Clearing here, while all
    // members still exist, empties the board with its factories alive.
    ~Scene() { Board.Clear(); }

    // Coins from the board's cells towards the top of the screen, as a burst of sales would send.
    void Launch(std::vector<Platform::Task<void>>& flights, int round)
    {
        // Drops the tasks of the last round. Both benchmarks call Launch only when no flight is
        // left in the air.
        flights.clear();
        for (int i = 0; i < InTheAir; ++i)
        {
            // In round 0, flight 4 starts at column 4, row 12 % 11 = 1. As 9 and 11 share no
            // factor, the 20 flights of a round start from 20 different cells, and each round
            // shifts them by one column and one row.
            const Platform::CellPosition cell{(i + round) % Columns, (i * 3 + round) % Rows, 0};
            flights.push_back(Animator.AnimatedMoveItem(ItemId::Coin, 1 + i % 4, Tiles.CellToWorld(cell),
                                                        Animator.ScreenToWorld({378, 96}), 0.0f));
        }
    }

    // Time moves before drawing, so a picture is drawn where this frame has brought it.
    void Frame()
    {
        Renderer.BeginFrame(); // forgets the last frame's calls
        Loop.AdvanceBy(FrameMs);
        Tweener.Update(static_cast<float>(FrameMs));
        for (const FlightView* picture : Animator.Flights())
        {
            picture->Draw(Renderer, Camera, Tiles.CellSize());
        }
        Renderer.EndFrame();
    }

    Platform::ManualClock Clock;
    Platform::Scheduler Loop{Clock};
    Platform::CapturingLog Log;
    Platform::StdRandom Random{7u};
    Platform::TileMap Tiles;
    // The position holds half of Columns and Rows as plain numbers, so it does not follow a change
    // of those constants.
    Platform::OrthoCamera Camera{540, 960, 7.0f, {4.5f, 5.5f, -10.0f}};
    Platform::NullRenderer Renderer;
    PlayerStats Stats;
    GameMessages Messages;
    Grid Board;
    GameModelFactories Factories;
    SpritesConfigAggregator Sprites;
    Platform::Tweener Tweener;
    FlightView::Pool Pictures;
    CellItemMovingAnimator Animator;
};

void BM_TwentyFlightsInTheAir(benchmark::State& state)
{
    Scene scene(Content());
    std::vector<Platform::Task<void>> flights;
    flights.reserve(InTheAir);
    std::vector<double> frameMs;
    frameMs.reserve(1 << 16);
    long long flyingFrames = 0;
    long long flyingAllocations = 0;
    int round = 0;
    // One round first, so that the pool and the tweens have grown.
    scene.Launch(flights, round++);
    while (!scene.Animator.Flights().empty())
    {
        scene.Frame();
    }

    for (auto _ : state)
    {
        // A new burst starts before the counter and the clock are read, so its cost stays out of
        // median_ms, p99_ms and allocs/frame, though the library's own time includes it.
        if (scene.Animator.Flights().empty())
        {
            scene.Launch(flights, round++);
        }
        const long long before = static_cast<long long>(Hearthly::Platform::AllocationCounters::Allocations());
        const double start = CpuMs();
        scene.Frame();
        const double ms = CpuMs() - start;
        const long long allocations = static_cast<long long>(Hearthly::Platform::AllocationCounters::Allocations()) - before;
        frameMs.push_back(ms);
        // Checked after the frame: the one in which the last picture lands keeps its time but is
        // left out of the allocation average.
        if (!scene.Animator.Flights().empty())
        {
            ++flyingFrames;
            flyingAllocations += allocations;
        }
    }
    std::sort(frameMs.begin(), frameMs.end());
    state.counters["median_ms"] = frameMs[frameMs.size() / 2];
    // With 1000 samples the index is 0.99 * 999, cut to 989.
    state.counters["p99_ms"] = frameMs[static_cast<size_t>(0.99 * static_cast<double>(frameMs.size() - 1))];
    state.counters["allocs/frame"] =
        flyingFrames > 0 ? static_cast<double>(flyingAllocations) / static_cast<double>(flyingFrames) : 0.0;
    state.counters["pictures"] = static_cast<double>(scene.Pictures.CreatedCount());
}
BENCHMARK(BM_TwentyFlightsInTheAir)->Unit(benchmark::kMicrosecond);

// Starting a burst of 20 flights: what a flight costs once, beyond its frames.
void BM_LaunchTwentyFlights(benchmark::State& state)
{
    Scene scene(Content());
    std::vector<Platform::Task<void>> flights;
    // Launch fills this vector inside the counted span. With the room reserved, and kept by
    // clear(), its growth never counts as a flight's allocation.
    flights.reserve(InTheAir);
    int round = 0;
    long long launches = 0;
    long long allocations = 0;
    for (auto _ : state)
    {
        const long long before = static_cast<long long>(Hearthly::Platform::AllocationCounters::Allocations());
        scene.Launch(flights, round++);
        allocations += static_cast<long long>(Hearthly::Platform::AllocationCounters::Allocations()) - before;
        ++launches;
        state.PauseTiming();
        // Every picture lands with the timer paused, so the next launch again starts from an empty
        // sky and only launching is timed.
        while (!scene.Animator.Flights().empty())
        {
            scene.Frame();
        }
        state.ResumeTiming();
    }
    // Averaged per flight, not per burst: 100 launches with 5000 allocations give 5000 / 2000 =
    // 2.5.
    state.counters["allocs/flight"] =
        static_cast<double>(allocations) / static_cast<double>(std::max<long long>(1, launches * InTheAir));
}
BENCHMARK(BM_LaunchTwentyFlights)->Unit(benchmark::kMicrosecond);

} // namespace
