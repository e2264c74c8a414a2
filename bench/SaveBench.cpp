// The board's save pipeline: the snapshot taken on the main thread, the text and the file write on
// a worker, and the whole save system under 1,000 board changes a second.

#include "Analytics/LogAnalytics.h"
#include "CellUnlockingSystem/CellUnlockingSystem.h"
#include "Config/ContentPack.h"
#include "ContentUnlocker/ContentUnlocker.h"
#include "GameController/LevelImporter.h"
#include "GameMessageSystem/GameMessages.h"
#include "GameModel/CellHelper.h"
#include "GameModel/GameModelFactories.h"
#include "GameModel/Grid.h"
#include "GridItemsAppearenceChecker/GridItemsAppearenceChecker.h"
#include "Platform/CapturingLog.h"
#include "Platform/DiskFileSystem.h"
#include "Platform/ManualClock.h"
#include "Platform/NullAudio.h"
#include "Platform/Scheduler.h"
#include "Platform/SqliteKeyValueStore.h"
#include "Platform/StdRandom.h"
#include "Platform/SystemClock.h"
#include "Platform/TileMap.h"
#include "Platform/WorkerPool.h"
#include "PlayerInfo/PlayerInfo.h"
#include "PlayerStats/PlayerStats.h"
#include "SaveSystem/BoardSnapshot.h"
#include "SaveSystem/GridJsonWriter.h"
#include "SaveSystem/PlayerPrefsJsonSaveSystem.h"
#include "SoundManager/SoundManager.h"
#include "Storehouse/StoreHouse.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <thread>
#include <unistd.h>

using namespace Hearthly;
using namespace Hearthly::Merge;

namespace
{

const Config::ContentPack& Content()
{
    // Both statics are set up on the first call, the problem list first because Load() fills it.
    // The pack lives until the program ends, so the references a World takes into it stay valid.
    static std::vector<std::string> problems;
    static auto pack = Config::ContentPack::Load(HEARTHLY_CONTENT_DIR, problems);
    return *pack;
}

double ThreadSeconds()
{
    // CPU time of the calling thread alone: neither sleeping between changes nor the worker's
    // share of a save is included.
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The game's services on the shipped content, the shipped level's board or a 20 x 20 board.
struct World
{
    // Members are initialised in the order they are declared, not in the order of this list. Each
    // service takes references to earlier ones, so moving a field can hand out an object that is
    // not yet constructed.
    explicit World(Platform::IClock& clock, bool bigBoard = false)
        : clock(clock), loop(clock), stats(Content().PlayerStats, &log), messages(Content().Texts),
          grid(Content().Game, Content().Chests, Content().Asteroids, nullptr, messages, Content().Texts, loop, log,
               random),
          factories(grid, Content().Game, Content().Chests, stats, messages, Content().Texts, loop, clock, random, log),
          info(&stats, loop, log), analytics(log), unlocker(info, Content().Storehouse, messages, {}),
          storehouse(analytics, unlocker, factories.StorehouseItems, log), cells(Content().CellUnlock),
          appearence(grid), sound(audio, log), workers(loop, 1)
    {
        // The factories need the grid and the grid needs the item factory, so this link can be
        // closed only once both exist. It comes before the board is filled with items.
        grid.SetCellItemsFactory(factories.CellItems);
        // CellHelper is set up without an object of its own, so its state belongs to the whole
        // process. The destructor resets it; two Worlds alive at once would disturb one another.
        CellHelper::Init(stats, tiles);
        if (bigBoard)
        {
            const ItemId kinds[] = {ItemId::Log, ItemId::Stone, ItemId::Clay, ItemId::Coin, ItemId::AppleTree};
            // Cell i goes to column i % 20, row i / 20, and every fourth stays empty: 300 items on
            // 400 cells. For i = 26 that is column 6, row 1, a Stone created with 1 + 26 % 3 = 3.
            // The cell is added before its item is set.
            for (int i = 0; i < 400; ++i)
            {
                const Platform::CellPosition position{i % 20, i / 20, 0};
                grid.AddCell(position);
                if (i % 4 != 3)
                    grid.SetCellItem(position, factories.CellItems.CreateCellItem(kinds[i % 5], 1 + i % 3));
            }
        }
        else
        {
            const auto& scene = *Content().Levels.FindByIndex(Config::LevelsConfig::FirstGameSceneIndex);
            // The tile map is filled first because the importer then reads the board from it.
            LevelImporter::FillTileMap(scene.LevelMap, tiles);
            LevelImporter(grid, factories.CellItems, Content().Game, Content().Chests)
                .LoadFromGrid(tiles, scene._cloudLevelTiles);
        }
    }
    ~World()
    {
        // The save system goes first, as it was given references to most of the members here. Then
        // the worker is waited for, so that no job is still running while the services are
        // disposed and the grid is cleared. When StartSaving() was not called, the pointer is
        // empty and reset() does nothing.
        save.reset();
        workers.WaitIdle();
        info.Dispose();
        storehouse.Dispose();
        appearence.Dispose();
        grid.Clear();
        CellHelper::Reset();
    }

    // The save system writing to a scratch folder on the disk, as the game does.
    void StartSaving(const std::filesystem::path& folder)
    {
        // The store has to exist before the save system, which is handed a reference to it. As the
        // store is also declared first, it is destroyed after the save system.
        store = std::make_unique<Platform::SqliteKeyValueStore>(folder / "prefs.sqlite", log);
        save = std::make_unique<Save::PlayerPrefsJsonSaveSystem>(Save::PlayerPrefsJsonSaveSystem::Services{
            .Board = grid, .CellItems = factories.CellItems, .Config = Content().Game, .Chests = Content().Chests,
            .Stats = stats, .Storehouse = storehouse, .ContentUnlocker = unlocker, .CellsUnlocking = cells,
            .Appearence = appearence, .Sound = sound, .Store = *store, .Files = files, .Workers = workers,
            .Loop = loop, .Clock = clock, .Log = log,
            .PersistentDataPath = folder, .ScenesLoader = nullptr, .Mirror = nullptr});
        save->SetActiveScene("Farm");
        save->LoadRecords();
        save->Init();
    }
    // A reference, so the clock must outlive the World. The benchmarks pass the two clocks defined
    // at namespace scope below.
    Platform::IClock& clock;
    Platform::CapturingLog log;
    Platform::StdRandom random{1};
    Platform::TileMap tiles;
    Platform::NullAudio audio;
    Platform::Scheduler loop;
    PlayerStats stats;
    GameMessages messages;
    Grid grid;
    GameModelFactories factories;
    PlayerInfo info;
    LogAnalytics analytics;
    ContentUnlocker unlocker;
    StoreHouse storehouse;
    CellUnlockingSystem cells;
    GridItemsAppearence::GridItemsAppearenceChecker appearence;
    SoundManager sound;
    Platform::WorkerPool workers;
    Platform::DiskFileSystem files;
    // Both stay empty unless StartSaving() is called, so a World can also serve as the baseline
    // without saving.
    std::unique_ptr<Platform::SqliteKeyValueStore> store;
    std::unique_ptr<Save::PlayerPrefsJsonSaveSystem> save;
};

// The pipeline benchmark needs the system clock, because it runs the loop while real time passes.
// The others take the manual one, since they do not run the loop at all.
Platform::SystemClock systemClock;
Platform::ManualClock manualClock;

struct ScratchFolder
{
    // The process id keeps parallel runs apart, and clearing the path first removes what an
    // earlier process with the same id may have left. Two of these alive in one process would
    // share the path, and the second would empty the first's folder.
    ScratchFolder()
        : path(std::filesystem::temp_directory_path() / ("hearthly-savebench-" + std::to_string(::getpid())))
    {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~ScratchFolder() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

// The save loop's copy of the board on the main thread: plain records in buffers kept between
// save points.
void BM_BoardSnapshotCopy(benchmark::State& state)
{
    World world(manualClock, state.range(0) != 0);
    // Kept outside the loop so that the buffers are reused from one Take() to the next, as between
    // save points. Declaring it inside would measure allocation as well.
    Save::BoardSnapshot snapshot;
    for (auto _ : state)
    {
        snapshot.Take(world.grid);
        benchmark::DoNotOptimize(snapshot.CellCount());
    }
    state.counters["cells"] = static_cast<double>(world.grid.CellsCount());
}
BENCHMARK(BM_BoardSnapshotCopy)->ArgName("big")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The copy's text, made on the worker.
void BM_BoardSnapshotText(benchmark::State& state)
{
    World world(manualClock, state.range(0) != 0);
    Save::BoardSnapshot snapshot;
    // The copy is taken once, ahead of the loop, so that the time is that of the text alone.
    snapshot.Take(world.grid);
    for (auto _ : state)
        benchmark::DoNotOptimize(snapshot.Write());
}
BENCHMARK(BM_BoardSnapshotText)->ArgName("big")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The board as a JSON value (the dump's and the synchronous save point's way).
void BM_BoardSnapshot(benchmark::State& state)
{
    World world(manualClock, state.range(0) != 0);
    // Unlike the buffers of BM_BoardSnapshotCopy, the value here is built anew in each pass, and
    // destroying it is part of the measured time.
    for (auto _ : state)
        benchmark::DoNotOptimize(Save::GridJsonWriter::Snapshot(world.grid));
    state.counters["cells"] = static_cast<double>(world.grid.CellsCount());
}
BENCHMARK(BM_BoardSnapshot)->ArgName("big")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The text of the snapshot, made on the worker.
void BM_BoardText(benchmark::State& state)
{
    World world(manualClock, state.range(0) != 0);
    // Built once, so the loop measures just the conversion to text. The size is therefore the same
    // in each pass, and keeping the last one is enough.
    const auto snapshot = Save::GridJsonWriter::Snapshot(world.grid);
    size_t bytes = 0;
    for (auto _ : state)
    {
        auto text = Save::GridJsonWriter::Write(snapshot);
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_BoardText)->ArgName("big")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The atomic write of the board file on the worker (temporary file, fsync, rename, folder fsync).
void BM_BoardFileWrite(benchmark::State& state)
{
    World world(manualClock, state.range(0) != 0);
    ScratchFolder folder;
    // The text is prepared ahead of the loop. The passes write to the same path, so from the
    // second one on an existing file is replaced.
    const auto text = Save::GridJsonWriter::GetGridJson(world.grid);
    Platform::DiskFileSystem files;
    for (auto _ : state)
        benchmark::DoNotOptimize(files.WriteAtomic(folder.path / "Farm.json", text, nullptr));
}
BENCHMARK(BM_BoardFileWrite)->ArgName("big")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One second of play at 1,000 board changes a second (a log moved back and forth and a counter
// changed each millisecond), on the system clock with the real store and disk. Reports the writes
// that second and the main thread's time per change, with the save system and without it.
void BM_SavePipeline1000ChangesPerSecond(benchmark::State& state)
{
    const bool saving = state.range(0) != 0;
    World world(systemClock);
    ScratchFolder folder;
    if (saving)
        world.StartSaving(folder.path);
    const Platform::CellPosition a{0, 3, 0};
    const Platform::CellPosition b{1, 3, 0};
    world.grid.AddCell(a);
    world.grid.AddCell(b);
    auto log = world.factories.CellItems.CreateCellItem(ItemId::Log, 1);
    world.grid.SetCellItem(a, log);
    double mainSeconds = 0;
    int64_t changes = 0;
    // Taken after the setup, so that writes already counted by then do not enter the rate.
    int64_t writesBefore = saving ? world.save->BoardWriteCount() : 0;
    for (auto _ : state)
    {
        // One starting point per pass gives absolute deadlines: change 0 waits for 1 ms after it,
        // change 999 for 1,000 ms. A slow change shortens the next wait instead of pushing back
        // all the later ones, which holds the rate at 1,000 a second.
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 1000; ++i)
        {
            const double before = ThreadSeconds();
            // The item's place is read from the board: if a is empty, the log is on b. The first
            // change moves it from a to b, the second back again. The old cell is cleared before
            // the other is set, so the item is not on two cells at once.
            const auto& from = world.grid.GetCell(a)->IsEmmpty() ? b : a;
            world.grid.ClearCell(from);
            world.grid.SetCellItem(from == a ? b : a, log);
            world.stats.SetCoins(world.stats.Coins() + 1);
            // Run inside the timed section, so that work the save system puts on the loop counts
            // as main-thread cost. The sleep that follows lies outside it.
            world.loop.RunDue();
            mainSeconds += ThreadSeconds() - before;
            ++changes;
            std::this_thread::sleep_until(start + std::chrono::microseconds(1000 * (i + 1)));
        }
    }
    if (saving)
    {
        // Waiting for the worker comes first and running the loop second, so that whatever the
        // finished jobs left on the loop is done before the counters are read.
        world.workers.WaitIdle();
        world.loop.RunDue();
        // A pass lasts about one second, so dividing by the passes gives a rate: 30 writes in 3
        // passes are 10 a second.
        state.counters["writes_per_s"] =
            benchmark::Counter(static_cast<double>(world.save->BoardWriteCount() - writesBefore) /
                               static_cast<double>(state.iterations()));
        state.counters["commits_per_s"] = benchmark::Counter(static_cast<double>(world.save->CommitCount()) /
                                                             static_cast<double>(state.iterations()));
    }
    // Seconds to microseconds per change: 0.06 s of CPU time over 3,000 changes is 20. The cost of
    // saving is the difference between the rows with saving 0 and 1.
    state.counters["main_us_per_change"] = 1e6 * mainSeconds / static_cast<double>(changes);
}
BENCHMARK(BM_SavePipeline1000ChangesPerSecond)
    ->ArgName("saving")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace
