// Merging: TryMerge of connected groups, and GetMergeCells, which runs every time a dragged item
// enters a new cell.

#include "Config/ContentPack.h"
#include "Config/GameConfig.h"
#include "Config/AsteroidsConfig.h"
#include "Config/ChestsConfig.h"
#include "GameMessageSystem/GameMessages.h"
#include "GameModel/Cell.h"
#include "GameModel/CellHelper.h"
#include "GameModel/GameModelFactories.h"
#include "GameModel/Grid.h"
#include "Platform/CapturingLog.h"
#include "Platform/Localisation.h"
#include "Platform/ManualClock.h"
#include "Platform/Scheduler.h"
#include "Platform/StdRandom.h"
#include "Platform/TileMap.h"
#include "PlayerStats/PlayerStats.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

using namespace Hearthly::Merge;
using namespace Hearthly::Platform;

namespace
{

// The model around one grid, on the given configuration records.
struct Model
{
    // The services declared above messages are ready before the grid takes them, and the grid
    // before the factories. Callers declare the configuration records ahead of the model, so these
    // outlive it.
    Model(const Config::IConfig& config, const Config::IChestsConfig& chests,
          const Config::IAsteroidsConfig& asteroids, const ILocalisation& texts)
        : messages(texts), grid(config, chests, asteroids, nullptr, messages, texts, loop, log, random),
          factories(grid, config, chests, stats, messages, texts, loop, clock, random, log)
    {
        grid.SetCellItemsFactory(factories.CellItems);
        CellHelper::Init(stats, tilemap);
    }
    ~Model()
    {
        // Items are removed while the factories, the loop and the cell helper are all still in
        // place; only then is the helper reset.
        grid.Clear();
        CellHelper::Reset();
    }

    // Makes an item that can be merged, dragged and stored, without placing it; the caller puts it
    // on the grid. Levels count from 1.
    std::shared_ptr<CellItem> Mergable(ItemId id, int level)
    {
        auto item = factories.CellItems.Create();
        item->Init(id);
        item->MakeMergable();
        // The type needs its full name here, since inside this struct the plain name means the
        // method.
        item->GetAttribute<Hearthly::Merge::Mergable>()->SetLevelDirectly(level);
        item->MakeDraggable();
        item->MakeStorehouseItem();
        return item;
    }

    ManualClock clock;
    Scheduler loop{clock};
    CapturingLog log;
    // A fixed seed, so that runs draw the same sequence.
    StdRandom random{7};
    PlayerStats stats;
    TileMap tilemap;
    GameMessages messages;
    Grid grid;
    GameModelFactories factories;
};

// Three kinds with five levels each, enough for the level-1 merges and for the random board's
// levels 1 to 3. It has to be declared before the model that uses it.
struct SmallConfig
{
    SmallConfig()
    {
        config.MergableSprites = {{ItemId::Log, {"l1", "l2", "l3", "l4", "l5"}},
                                  {ItemId::Stone, {"s1", "s2", "s3", "s4", "s5"}},
                                  {ItemId::Clay, {"c1", "c2", "c3", "c4", "c5"}}};
    }
    Config::GameConfig config;
    Config::ChestsConfig chests;
    Config::AsteroidsConfig asteroids;
    Localisation texts;
};

// n equal level-1 logs in a compact block, dropped from the last cell onto the first.
void BM_TryMerge_ConnectedGroup(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    SmallConfig content;
    Model model(content.config, content.chests, content.asteroids, content.texts);
    size_t produced = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        // A merge uses up the group, so each iteration rebuilds the block with the timer paused.
        model.grid.Clear();
        for (int i = 0; i < count; ++i)
        {
            // No cell is added beforehand, unlike in the shipped board's loader: this relies on
            // SetCellItem to provide the cell.
            model.grid.SetCellItem({i % side, i / side, 0}, model.Mergable(ItemId::Log, 1));
        }
        // The source is the last cell filled: for 1000 logs the side is 32 and the source is
        // column 7, row 31. For 3 logs it is column 0, row 1, right beside the target's column.
        // Both cells are looked up again after every refill, so no pointer is kept across Clear.
        Cell* source = model.grid.GetCell(CellPosition{(count - 1) % side, (count - 1) / side, 0});
        Cell* target = model.grid.GetCell(CellPosition{0, 0, 0});
        state.ResumeTiming();
        produced += model.grid.TryMerge(source, target).size();
    }
    benchmark::DoNotOptimize(produced);
    state.counters["group"] = count;
}

BENCHMARK(BM_TryMerge_ConnectedGroup)->Arg(3)->Arg(9)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Builds the first scene of the shipped pack as the board loader does: cells, opening levels, the
// starting items (chain levels, chests, obstacles, products) and locked cells with their markers.
void LoadShippedBoard(const Config::ContentPack& pack, Model& model)
{
    // The caller has to make sure that the pack has at least one scene, as front() on an empty
    // list is undefined.
    const Config::SceneConfig& scene = pack.Levels.Scenes.front();
    const Config::LevelMap& map = scene.LevelMap;
    // The ground decides which cells exist: an item, cloud or lock at a position without ground is
    // never looked at.
    for (const auto& [position, ground] : map.Level)
    {
        Cell* cell = model.grid.AddCell(position);
        if (cell == nullptr)
        {
            continue;
        }
        if (const auto cloud = map.Clouds.find(position); cloud != map.Clouds.end())
        {
            cell->SetOpenLevel(scene.OpenLevelOf(cloud->second));
        }
        std::shared_ptr<CellItem> item;
        if (const auto tile = map.Interactive.find(position); tile != map.Interactive.end())
        {
            // The tile's sprite name is looked up in the chains, then chests, obstacles and
            // resources. Every test also asks that no item was found yet, so the first match wins.
            // A name found in none of them leaves the item null.
            for (const auto& chain : pack.Game.MergableSprites)
            {
                for (size_t k = 0; k < chain.Levels.size() && !item; ++k)
                {
                    if (chain.Levels[k] == tile->second)
                    {
                        // The index in the chain starts at 0 and levels at 1, so the third sprite
                        // of a chain makes a level 3 item.
                        item = model.Mergable(chain.Id, static_cast<int>(k) + 1);
                    }
                }
            }
            for (const auto& chest : pack.Chests._chests)
            {
                for (size_t k = 0; k < chest.Grades.size() && !item; ++k)
                {
                    if (chest.Grades[k].Sprite == tile->second)
                    {
                        item = model.Mergable(chest.Id, static_cast<int>(k) + 1);
                        // A chest starts as a mergable item whose level is its grade, and is then
                        // converted.
                        item->ConvertToChest();
                    }
                }
            }
            for (const auto& obstacle : pack.Game._obstacles)
            {
                if (!item && obstacle.Sprite == tile->second)
                {
                    item = model.factories.CellItems.Create();
                    item->Init(obstacle.Id);
                    // An obstacle gets neither the mergable nor the draggable attribute, only the
                    // destroyable one.
                    item->MakeDestroyable();
                }
            }
            for (const auto& resource : pack.Game.Resources)
            {
                if (!item && resource.Sprite == tile->second)
                {
                    item = model.factories.CellItems.Create();
                    item->Init(resource.Id);
                    item->MakeDraggable();
                    item->MakeStorehouseItem();
                }
            }
        }
        // On a locked cell the grid holds the marker, and the real item, if there is one, sits
        // inside the marker's locker. The marker is placed even when nothing lies under the lock.
        if (map.Locked.contains(position))
        {
            cell->Lock();
            auto marker = model.factories.CellItems.Create();
            marker->Init(ItemId::LockedCellMarker);
            if (item)
            {
                marker->MakeCellLocker()->SetLockedCellItem(item);
            }
            model.grid.SetCellItem(position, marker);
        }
        else if (item)
        {
            model.grid.SetCellItem(position, item);
        }
    }
    // Called once, after every cell and item is in place.
    model.grid.SetInitialized();
}

// Every (source, target) pair of items a drag can pass over.
std::vector<std::pair<Cell*, Cell*>> DragPairs(const Grid& grid)
{
    // Pairs are ordered, so A onto B and B onto A both count: n occupied cells give n x (n - 1)
    // pairs, 2450 for 50. The raw pointers belong to the grid's cells, so the grid must not be
    // cleared while the pairs are in use.
    std::vector<std::pair<Cell*, Cell*>> pairs;
    for (const auto& source : grid.Cells())
    {
        if (source->IsEmpty())
        {
            continue;
        }
        for (const auto& target : grid.Cells())
        {
            if (target != source && !target->IsEmpty())
            {
                pairs.emplace_back(source.get(), target.get());
            }
        }
    }
    return pairs;
}

// Walks the pairs in turn, one per iteration, so the time is an average over many sources and
// targets. The pairs are built once, which relies on the query leaving the board as it is.
void RunGetMergeCells(benchmark::State& state, Model& model)
{
    const auto pairs = DragPairs(model.grid);
    // Without a pair, the first access in the loop would read past the end of an empty vector.
    if (pairs.empty())
    {
        state.SkipWithError("no items on the board");
        return;
    }
    size_t next = 0;
    size_t merging = 0;
    for (auto _ : state)
    {
        const auto& [source, target] = pairs[next];
        merging += model.grid.GetMergeCells(source, target).size();
        // Goes back to 0 after the last pair, with a comparison in place of a division inside the
        // timed loop.
        next = next + 1 == pairs.size() ? 0 : next + 1;
    }
    benchmark::DoNotOptimize(merging);
    state.counters["pairs"] = static_cast<double>(pairs.size());
}

void BM_GetMergeCells_ShippedBoard(benchmark::State& state)
{
    std::vector<std::string> problems;
    const auto pack = Config::ContentPack::Load(std::filesystem::path(HEARTHLY_CONTENT_DIR), problems);
    if (!pack || pack->Levels.Scenes.empty())
    {
        state.SkipWithError("the shipped content pack could not be loaded");
        return;
    }
    // The model is given parts of the pack by reference, so the pack is declared first and
    // destroyed last.
    Model model(pack->Game, pack->Chests, pack->Asteroids, pack->Texts);
    LoadShippedBoard(*pack, model);
    state.counters["cells"] = static_cast<double>(model.grid.CellsCount());
    RunGetMergeCells(state, model);
}

// A 40 x 40 board of three kinds at three levels, drawn at random: mostly small groups.
void BM_GetMergeCells_40x40Mixed(benchmark::State& state)
{
    SmallConfig content;
    Model model(content.config, content.chests, content.asteroids, content.texts);
    // The layout has its own generator and seed, apart from the one the model's grid uses, so
    // nothing the grid draws can shift it.
    StdRandom draw(11);
    const ItemId kinds[] = {ItemId::Log, ItemId::Stone, ItemId::Clay};
    for (int y = 0; y < 40; ++y)
    {
        for (int x = 0; x < 40; ++x)
        {
            // The upper bound has to be exclusive: Range(0, 3) indexes an array of three kinds,
            // and Range(1, 4) gives levels 1 to 3.
            model.grid.SetCellItem({x, y, 0}, model.Mergable(kinds[draw.Range(0, 3)], draw.Range(1, 4)));
        }
    }
    RunGetMergeCells(state, model);
}

// The worst case: a 40 x 40 board of one kind and level, every drag names all 1,600 cells.
void BM_GetMergeCells_40x40AllEqual(benchmark::State& state)
{
    SmallConfig content;
    Model model(content.config, content.chests, content.asteroids, content.texts);
    for (int y = 0; y < 40; ++y)
    {
        for (int x = 0; x < 40; ++x)
        {
            model.grid.SetCellItem({x, y, 0}, model.Mergable(ItemId::Log, 1));
        }
    }
    // Pairs over the whole board would be 2.5 million; a row of sources is enough.
    std::vector<std::pair<Cell*, Cell*>> pairs;
    for (int x = 0; x < 40; ++x)
    {
        // Each source in the top row is paired with the mirrored column of the last row: column 0
        // goes to column 39, column 39 to column 0. That makes 40 pairs, with source and target
        // always 39 rows apart.
        pairs.emplace_back(model.grid.GetCell(CellPosition{x, 0, 0}),
                           model.grid.GetCell(CellPosition{39 - x, 39, 0}));
    }
    size_t next = 0;
    size_t merging = 0;
    for (auto _ : state)
    {
        merging += model.grid.GetMergeCells(pairs[next].first, pairs[next].second).size();
        next = (next + 1) % pairs.size();
    }
    // Using the total keeps the compiler from dropping the queries as unused work.
    benchmark::DoNotOptimize(merging);
}

BENCHMARK(BM_GetMergeCells_ShippedBoard);
BENCHMARK(BM_GetMergeCells_40x40Mixed);
// Reported in microseconds, unlike the two above, which keep the library's default of nanoseconds.
BENCHMARK(BM_GetMergeCells_40x40AllEqual)->Unit(benchmark::kMicrosecond);

} // namespace
