// The tasks system's update pass with the whole shipped story open, and loading and checking the
// content with its task graph (the playability proof included).

#include "Config/ContentChecker.h"
#include "Config/ContentPack.h"
#include "Config/TaskGraphChecker.h"
#include "GameMessageSystem/GameMessages.h"
#include "GameModel/CellHelper.h"
#include "GameModel/CellItem.h"
#include "GameModel/GameModelFactories.h"
#include "GameModel/Grid.h"
#include "GameModel/ICellItem.h"
#include "Platform/CapturingLog.h"
#include "Platform/ManualClock.h"
#include "Platform/MemoryKeyValueStore.h"
#include "Platform/Scheduler.h"
#include "Platform/StdRandom.h"
#include "Platform/TileMap.h"
#include "PlayerInfo/PlayerInfo.h"
#include "PlayerStats/PlayerStats.h"
#include "RequiredResourcesChecker/RequiredResourcesChecker.h"
#include "SellingItemsSystem/SellingItemsSystem.h"
#include "Storehouse/IStorehouse.h"
#include "TaskModel/TaskModelFactory.h"
#include "TasksSystem/NullSeedsGate.h"
#include "TasksSystem/TasksGraph.h"
#include "TasksSystem/TasksSystem.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace Hearthly::Merge;
using namespace Hearthly::Platform;

namespace
{

// Times a board change with the story's tasks open, the task graph check alone, and loading plus
// checking from disk. Story wires a grid, factories, player and storehouse by hand, writes an open
// record for each task node into a memory store, and then builds the tasks system on them.
// ListStorehouse keeps what it is given but reports nothing in stock. Shipped loads the content
// once per process for Story and the graph check, while the last benchmark loads it afresh in each
// iteration.
class ListStorehouse final : public IStorehouse
{
public:
    const ItemList& Resources() const override { return _items; }
    void AddResource(std::shared_ptr<ICellItem> resource) override { _items.push_back(std::move(resource)); }
    void RemoveResource(const std::shared_ptr<ICellItem>& item) override { std::erase(_items, item); }
    // Both queries answer that nothing is stored, whatever _items holds, so a count taken through
    // them does not depend on AddResource.
    int32_t GetResourcesCnt(ItemId, int32_t) const override { return 0; }
    ItemList GetResources(ItemId, int32_t) const override { return {}; }
    bool IsSkipped() const override { return true; }
    void SetIsSkipped(bool) override {}
    void Update() override {}
    int32_t AvailableSlotsCount() const override { return 10; }
    int32_t FreeSlotsCount() const override { return 10; }
    // The class raises none of its events; they exist so that others can subscribe, which is why
    // two getters can share one event.
    Event<>& Changed() override { return _changed; }
    Event<std::shared_ptr<ICellItem>>& ItemAdded() override { return _item; }
    Event<std::shared_ptr<ICellItem>>& ItemRemoved() override { return _item; }
    Event<>& SlotUnlocked() override { return _changed; }

private:
    ItemList _items;
    Event<> _changed;
    Event<std::shared_ptr<ICellItem>> _item;
};

const Config::ContentPack& Shipped()
{
    static std::vector<std::string> problems;
    // Static, so the reference Story keeps stays valid until the process ends. The first call
    // comes before a timed loop, which keeps the load out of the measurement.
    static auto pack = Config::ContentPack::Load(HEARTHLY_CONTENT_DIR, problems);
    return *pack;
}

// The farm's 9 x 11 board, full of the kinds tasks ask for, with every task of the story open.
struct Story
{
    Story()
        : pack(Shipped()), stats(pack.PlayerStats, &log), messages(pack.Texts),
          grid(pack.Game, pack.Chests, pack.Asteroids, nullptr, messages, pack.Texts, loop, log, random),
          factories(grid, pack.Game, pack.Chests, stats, messages, pack.Texts, loop, clock, random, log),
          player(&stats, loop, log), checker(storehouse, grid), selling(grid, player, log)
    {
        // The grid and the factories need each other: the factories take the grid when they are
        // built, so the grid gets its factory afterwards, before the first item is placed.
        grid.SetCellItemsFactory(factories.CellItems);
        CellHelper::Init(stats, tilemap);
        const ItemId kinds[] = {ItemId::Log, ItemId::Stone, ItemId::Clay, ItemId::ClearLog, ItemId::WoodPlank,
                                ItemId::ObstacleWood1, ItemId::ChestWood, ItemId::Apple, ItemId::Coin};
        // Walks the board row by row: i = 10 is column 1, row 1. Cells with i divisible by 3 stay
        // empty, which leaves 33 free and 66 filled. The kind follows the column and the level
        // alternates, so i = 1 gives a Stone of level 2 and i = 10 a Stone of level 1.
        for (int i = 0; i < 99; ++i)
        {
            const CellPosition position{i % 9, i / 9, 0};
            grid.AddCell(position);
            if (i % 3 != 0)
            {
                grid.SetCellItem(position, factories.CellItems.CreateCellItem(kinds[i % 9], 1 + i % 2));
            }
        }
        const auto& graphConfig = pack.TaskGraphs.front();
        for (const auto& node : graphConfig.Nodes)
        {
            // The open records must be in the store before the system is built and its executors
            // are set up, since the task models are given this store.
            store.SetString(node->Name + "_1.07", R"({"_isOpen":true})");
        }
        graph = std::make_unique<TasksGraph>(graphConfig.Nodes);
        TaskExecutorServices services;
        services.Grid = &grid;
        services.CellItemsFactory = &factories.CellItems;
        services.PlayerInfo = &player;
        services.Storehouse = &storehouse;
        services.GameMessages = &messages;
        services.SellingItemsSystem = &selling;
        services.Checker = &checker;
        services.SeedsGate = &seeds;
        services.Scheduler = &loop;
        services.Log = &log;
        TaskModelServices modelServices;
        modelServices.Store = &store;
        modelServices.Scheduler = &loop;
        modelServices.Log = &log;
        modelServices.Checker = &checker;
        system = std::make_unique<TasksSystem>(services, TaskModelFactory(modelServices), nullptr);
        system->InitExecutors(*graph);
        // The clock is manual, so scheduled work waits until time is moved on. Moving it here lets
        // work left by the setup run before anything is timed.
        loop.AdvanceBy(1000);
    }
    ~Story()
    {
        // The system holds pointers to the grid, storehouse and other members, so it goes first.
        // The board is emptied here rather than by the grid's own destructor, because members are
        // destroyed in reverse order and the factories would be gone by then. Reset pairs with the
        // Init in the constructor.
        system.reset();
        grid.Clear();
        CellHelper::Reset();
    }

    // Members are built in the order declared here, not in that of the initializer list. Later
    // ones take earlier ones by reference or pointer, such as loop the clock, stats the log and
    // factories the grid, so moving a line can hand out an object that is not built yet.
    const Config::ContentPack& pack;
    ManualClock clock;
    Scheduler loop{clock};
    CapturingLog log;
    StdRandom random{7};
    TileMap tilemap;
    PlayerStats stats;
    GameMessages messages;
    Grid grid;
    GameModelFactories factories;
    PlayerInfo player;
    ListStorehouse storehouse;
    RequiredResourcesChecker checker;
    SellingItemsSystem selling;
    NullSeedsGate seeds;
    MemoryKeyValueStore store;
    std::unique_ptr<TasksGraph> graph;
    std::unique_ptr<TasksSystem> system;
};

void UpdatePassWithTheWholeStoryOpen(benchmark::State& state)
{
    Story story;
    state.counters["open"] = static_cast<double>(story.system->GetTasks().size());
    for (auto _ : state)
    {
        // Announces a change without placing or removing an item first, so the time is that of the
        // reaction and not of an edit to the board.
        story.grid.OnStateChanged();
    }
}
BENCHMARK(UpdatePassWithTheWholeStoryOpen)->Unit(benchmark::kMicrosecond);

void CheckTaskGraphWithPlayabilityProof(benchmark::State& state)
{
    const auto& pack = Shipped();
    for (auto _ : state)
    {
        // New for each iteration, so problem lines do not pile up from one check to the next.
        std::vector<std::string> lines;
        Config::ContentProblems problems(lines);
        Config::TaskGraphChecker::Check(pack, problems);
        benchmark::DoNotOptimize(lines.data());
    }
}
BENCHMARK(CheckTaskGraphWithPlayabilityProof)->Unit(benchmark::kMillisecond);

void LoadAndCheckContentWithTheStory(benchmark::State& state)
{
    std::size_t problems = 0;
    for (auto _ : state)
    {
        auto lines = Config::ContentChecker::LoadAndCheck(HEARTHLY_CONTENT_DIR);
        // Keeps the count of the last iteration only; it is reported as a counter so that content
        // with problems shows up beside the time.
        problems = lines.size();
        benchmark::DoNotOptimize(lines.data());
    }
    state.counters["problems"] = static_cast<double>(problems);
}
BENCHMARK(LoadAndCheckContentWithTheStory)->Unit(benchmark::kMillisecond);

} // namespace
