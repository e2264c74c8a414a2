// A workshop production tap and a chest opening on a nearly full board of 1,000 cells (40 x 25),
// on the shipped content. Both search the free cells, create items through the factories and mark
// the board changed for every attribute they add, so the free-cell list is rebuilt in between.

#include "Config/ConfigLookups.h"
#include "Config/ContentPack.h"
#include "GameMessageSystem/GameMessages.h"
#include "GameModel/Cell.h"
#include "GameModel/Chest.h"
#include "GameModel/GameModelFactories.h"
#include "GameModel/Grid.h"
#include "GameModel/Workshop.h"
#include "Platform/CapturingLog.h"
#include "Platform/ManualClock.h"
#include "Platform/Scheduler.h"
#include "Platform/StdRandom.h"
#include "PlayerStats/PlayerStats.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

using namespace Hearthly;
using namespace Hearthly::Merge;

namespace
{

// Times two board actions on a full-size board built from the loaded content pack. Each benchmark
// run builds its own Board, fills it with logs up to the wanted number of free cells, puts the
// producer on the one cell kept for it and counts what it gives out through a subscription. Each
// iteration first puts the producer back to its starting state with the timer paused, so only the
// tap or the opening step is measured.
constexpr int Columns = 40;
constexpr int Rows = 25;

// The pack is loaded on the first call and then shared by the runs, so loading costs nothing
// inside a timed loop. A failed load stays null for the whole process, and callers must check for
// it.
const Config::ContentPack* Content()
{
    static std::vector<std::string> problems;
    static auto pack = Config::ContentPack::Load(HEARTHLY_CONTENT_DIR, problems);
    return pack.get();
}

// The members are built in the order they are declared, which must follow their dependencies: Loop
// needs Clock, Cells needs Messages, Loop, Log and Random, and Factories needs Cells.
struct Board
{
    explicit Board(const Config::ContentPack& pack)
        : Stats(pack.PlayerStats, &Log), Messages(pack.Texts),
          Cells(pack.Game, pack.Chests, pack.Asteroids, nullptr, Messages, pack.Texts, Loop, Log, Random),
          Factories(Cells, pack.Game, pack.Chests, Stats, Messages, pack.Texts, Loop, Clock, Random, Log)
    {
        // The grid and the factories need each other, so the grid is built first and gets its item
        // factory here.
        Cells.SetCellItemsFactory(Factories.CellItems);
        for (int y = 0; y < Rows; ++y)
        {
            for (int x = 0; x < Columns; ++x)
            {
                Cells.AddCell({x, y, 0});
            }
        }
    }

    // Runs before the members are destroyed, so the items leave the grid while the factories,
    // stats and loop still exist.
    ~Board() { Cells.Clear(); }

    // Fills every cell but the given one and the last `freeCells` cells with level-1 logs.
    void FillLeaving(Platform::CellPosition keep, int freeCells)
    {
        const int filled = Columns * Rows - freeCells;
        int index = 0;
        for (const auto& cell : Cells.Cells())
        {
            // The kept cell is counted too. With freeCells 10, filled is 990; if the kept cell is
            // among those, 989 get logs, and 10 cells stay free once the caller fills it.
            if (index++ >= filled)
            {
                break;
            }
            if (cell->Position() != keep)
            {
                Cells.SetCellItem(cell->Position(), Factories.CellItems.CreateCellItem(ItemId::Log, 1));
            }
        }
    }

    // Lets reserved cells go, as if the flying items had been collected.
    void ReleaseReservations()
    {
        for (const auto& cell : Cells.Cells())
        {
            if (cell->IsBusy())
            {
                Cells.ClearCell(cell->Position());
            }
        }
    }

    Platform::ManualClock Clock;
    Platform::Scheduler Loop{Clock};
    Platform::CapturingLog Log;
    // The fixed seed gives each new Board the same random sequence, so runs can be compared.
    Platform::StdRandom Random{7u};
    PlayerStats Stats;
    GameMessages Messages;
    Grid Cells;
    GameModelFactories Factories;
};

void BM_WorkshopProductionTap(benchmark::State& state)
{
    const auto* pack = Content();
    if (pack == nullptr)
    {
        state.SkipWithError("the shipped content could not be loaded");
        return;
    }
    const Config::Workshop* model = nullptr;
    for (const auto& workshop : pack->Game.ProducibleItemsConfig())
    {
        // The empty check must come first, since step 0 is read right after it.
        if (!workshop.ProductionSteps.empty() && workshop.ProductionSteps[0].ResourcesCount > 0)
        {
            model = &workshop;
            break;
        }
    }
    if (model == nullptr)
    {
        state.SkipWithError("the shipped content has no producing workshop");
        return;
    }
    Board board(*pack);
    board.FillLeaving({0, 0, 0}, static_cast<int>(state.range(0)));
    auto item = board.Factories.CellItems.Create();
    item->Init(model->Id);
    auto workshop = item->MakeProducible();
    board.Cells.SetCellItem({0, 0, 0}, item);
    // The cast is not checked at run time, so the producible made for this id must be a Workshop.
    auto* concrete = static_cast<Workshop*>(workshop.get());
    int64_t produced = 0;
    auto connection = workshop->ResourcesProduced().Subscribe(
        [&](IProducible&, const std::shared_ptr<ICellItem>&) { ++produced; });

    for (auto _ : state)
    {
        state.PauseTiming();
        // State, counter and energy are all reset, so that no tap depends on what earlier ones
        // used up.
        concrete->SetState(WorkshopStates::Ready);
        concrete->SetProductionsCounter(0);
        board.Stats.SetEnergy(1000.0f);
        state.ResumeTiming();
        item->Tap();
    }
    state.counters["items/tap"] = benchmark::Counter(static_cast<double>(produced) / state.iterations());
    // The handler writes to the local `produced`, which is destroyed before the board, so it must
    // be detached before the board is cleared.
    connection.Disconnect();
}
BENCHMARK(BM_WorkshopProductionTap)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);

void BM_ChestOpenStep(benchmark::State& state)
{
    const auto* pack = Content();
    if (pack == nullptr || Config::ConfigLookups::FindChest(pack->Chests, ItemId::ChestWood) == nullptr)
    {
        state.SkipWithError("the shipped content has no ChestWood");
        return;
    }
    Board board(*pack);
    // Integer division puts the chest at (20, 12).
    board.FillLeaving({Columns / 2, Rows / 2, 0}, static_cast<int>(state.range(0)));
    auto item = board.Factories.CellItems.CreateCellItem(ItemId::ChestWood, static_cast<int32_t>(state.range(1)));
    board.Cells.SetCellItem({Columns / 2, Rows / 2, 0}, item);
    auto chest = item->GetAttribute<Chest>();
    int64_t dropped = 0;
    auto connection = chest->ResourcesProduced().Subscribe(
        [&](IProducible&, const std::shared_ptr<ICellItem>&) { ++dropped; });

    for (auto _ : state)
    {
        state.PauseTiming();
        // Cells still reserved by the previous step are emptied first, so that they are free for
        // the next one.
        board.ReleaseReservations();
        chest->SetDropStep(0);
        state.ResumeTiming();
        benchmark::DoNotOptimize(chest->OpenStep());
    }
    // An average over the run: 3,000 items in 1,000 iterations would show as 3.
    state.counters["items/open"] = benchmark::Counter(static_cast<double>(dropped) / state.iterations());
    connection.Disconnect();
}
// Free cells, chest level.
BENCHMARK(BM_ChestOpenStep)->Args({10, 1})->Args({10, 3})->Args({50, 3})->Unit(benchmark::kMicrosecond);

} // namespace
