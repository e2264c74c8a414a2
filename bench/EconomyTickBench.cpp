// One game second of every economy tick loop together, on the manual clock and the shipped content:
// five houses counting (four filling their baskets, the storage house upgrading), a pot cooking and
// five hungry characters counting down. The second variant also writes the three saved records on
// every change event, as the save system does.

#include "Buildings/BuildingsService.h"
#include "Config/ContentPack.h"
#include "Config/RecipesConfig.h"
#include "CookingSystem/CookingSystem.h"
#include "FeedingSystem/CharactersFeedingSystem.h"
#include "GameMessageSystem/GameMessages.h"
#include "GameModel/GameModelFactories.h"
#include "GameModel/Grid.h"
#include "GridItemsAppearanceChecker/IGridItemsAppearance.h"
#include "Analytics/IAnalytics.h"
#include "Platform/CapturingLog.h"
#include "Platform/ManualClock.h"
#include "Platform/Scheduler.h"
#include "Platform/StdRandom.h"
#include "PlayerStats/PlayerStats.h"
#include "SaveSystem/BuildingsRecordJson.h"
#include "SaveSystem/FeedingRecordJson.h"
#include "SaveSystem/PotsRecordJson.h"
#include "SelectionManager/SelectionManager.h"
#include "Storehouse/IStorehouse.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

using namespace Hearthly;
using namespace Hearthly::Merge;

namespace
{

// Null when the pack could not be loaded, so a caller has to check before using it.
const Config::ContentPack* Content()
{
    // Function statics load the content once, on the first call. The benchmark library may call a
    // benchmark function several times for each argument, and those calls then share one pack that
    // lives until the program exits.
    static std::vector<std::string> problems;
    static auto pack = Config::ContentPack::Load(HEARTHLY_CONTENT_DIR, problems);
    return pack.get();
}

// Every dish has been on the board, so every character counts down towards hunger.
class EverythingAppeared final : public GridItemsAppearance::IGridItemsAppearance
{
public:
    bool IsItemAppearedOnGrid(ItemId, int32_t) const override { return true; }
    std::vector<ItemId> GetAppearedDishes() const override { return {}; }
    const GridItemsAppearance::GridItemsAppearanceCheckerModel& Model() const override { return _model; }
    void SetModel(GridItemsAppearance::GridItemsAppearanceCheckerModel) override {}
    Platform::Event<>& Changed() override { return _changed; }

private:
    GridItemsAppearance::GridItemsAppearanceCheckerModel _model;
    Platform::Event<> _changed;
};

// Drops every event, so the measured time holds no reporting work beyond the call itself.
class NoAnalytics final : public IAnalytics
{
public:
    void Send(const std::string&, const std::string&, const std::string&) override {}
};

// Holds no items and has no slots: what is added is dropped, each query answers zero or an empty
// list, and nothing here raises the events.
class EmptyStorehouse final : public IStorehouse
{
public:
    const ItemList& Resources() const override { return _items; }
    void AddResource(std::shared_ptr<ICellItem>) override {}
    void RemoveResource(const std::shared_ptr<ICellItem>&) override {}
    int32_t GetResourcesCnt(ItemId, int32_t) const override { return 0; }
    ItemList GetResources(ItemId, int32_t) const override { return {}; }
    bool IsSkipped() const override { return true; }
    void SetIsSkipped(bool) override {}
    void Update() override {}
    int32_t AvailableSlotsCount() const override { return 0; }
    int32_t FreeSlotsCount() const override { return 0; }
    Platform::Event<>& Changed() override { return _changed; }
    Platform::Event<std::shared_ptr<ICellItem>>& ItemAdded() override { return _added; }
    Platform::Event<std::shared_ptr<ICellItem>>& ItemRemoved() override { return _removed; }
    // Shares the event of Changed(), so a subscriber to either listens to the same object.
    Platform::Event<>& SlotUnlocked() override { return _changed; }

private:
    ItemList _items;
    Platform::Event<> _changed;
    Platform::Event<std::shared_ptr<ICellItem>> _added;
    Platform::Event<std::shared_ptr<ICellItem>> _removed;
};

// Members are built in the order they are declared, not in the order of the initializer list, so
// whatever a system is handed in its constructor has to stand above it.
struct Economy
{
    // Cells and Factories need each other: the grid is built first with a null factory and gets
    // the real one as the first step of the body, before any item is made.
    explicit Economy(const Config::ContentPack& pack)
        : Stats(pack.PlayerStats, &Log), Messages(pack.Texts),
          Cells(pack.Game, pack.Chests, pack.Asteroids, nullptr, Messages, pack.Texts, Loop, Log, Random),
          Factories(Cells, pack.Game, pack.Chests, Stats, Messages, pack.Texts, Loop, Clock, Random, Log),
          Houses(pack.Houses, Loop, Clock, pack.Texts, Log),
          Cooking(Factories.CellItems, Cells, Storehouse, Selection, Recipes, Messages, Pots, Loop, Clock, Log),
          Feeding(pack.Characters, Appeared, Analytics, Cells, Messages, Loop, Random, Log)
    {
        Cells.SetCellItemsFactory(Factories.CellItems);
        // Columns and rows 0 to 8 give 81 cells, all with 0 as the third coordinate.
        for (int y = 0; y < 9; ++y)
        {
            for (int x = 0; x < 9; ++x)
            {
                Cells.AddCell({x, y, 0});
            }
        }
        for (auto* house : Houses.Houses())
        {
            house->SetLevel(13);
        }
        Houses.StartGeneration();
        // The returned task is kept in a member instead of being dropped as a temporary at the end
        // of this statement.
        Upgrade = Houses.Find(HouseId::Storage)->LevelUp(1'000'000'000, 3, 5);

        Config::Recipe slow;
        slow.Components = {{ItemId::Egg, 1}};
        // The huge time is there to keep the pot counting down while seconds are measured, rather
        // than finishing its dish.
        slow.CookTime = 1.0e9f;
        slow.Result = ItemId::Omlet;
        // This becomes the only recipe, and it is in place before the pot below starts with its
        // single egg.
        Recipes._recipes = {slow};
        auto egg = Factories.CellItems.CreateCellItem(ItemId::Egg, 1);
        Cells.SetCellItem({0, 0, 0}, egg);
        Cooking.StartCooking(Cooking.CreatePot(nullptr, {egg}));

        Feeding.StartCycles();
    }

    // The body runs while all members still exist, so cooking is disposed and the grid cleared
    // before any system they were given is destroyed.
    ~Economy()
    {
        Cooking.Dispose();
        Cells.Clear();
    }

    Platform::ManualClock Clock;
    Platform::Scheduler Loop{Clock};
    Platform::CapturingLog Log;
    // A fixed seed gives each run the same random sequence, which keeps runs comparable.
    Platform::StdRandom Random{7u};
    PlayerStats Stats;
    GameMessages Messages;
    Grid Cells;
    GameModelFactories Factories;
    EmptyStorehouse Storehouse;
    SelectionManager Selection;
    Config::RecipesConfig Recipes;
    EverythingAppeared Appeared;
    NoAnalytics Analytics;
    PotsModel Pots;
    BuildingsService Houses;
    CookingSystem Cooking;
    CharactersFeedingSystem Feeding;
    // Declared last and so destroyed first, while the houses, the loop and the clock are still
    // there.
    Platform::Task<void> Upgrade;
};

// Argument 0 runs the tick loops alone, 1 adds the record writing. Each call builds its own
// economy outside the timed loop, and the iterations carry on from one another's state.
void BM_EconomyGameSecond(benchmark::State& state)
{
    const auto* pack = Content();
    if (pack == nullptr)
    {
        state.SkipWithError("the shipped content could not be loaded");
        return;
    }
    Economy economy(*pack);
    const bool writeRecords = state.range(0) != 0;
    size_t written = 0;
    // Declared after economy and written, so it is destroyed before the objects its handlers refer
    // to.
    Platform::Subscriptions saves;
    if (writeRecords)
    {
        // Every raise writes the record of all houses again: five raises within one game second
        // write it five times. Only the size of the text is kept.
        saves += economy.Houses.Changed().Subscribe([&] {
            written += Save::BuildingsRecordJson::Write(economy.Houses.Houses(), economy.Clock.LocalNow()).size();
        });
        saves += economy.Pots.Changed().Subscribe(
            [&] { written += Save::PotsRecordJson::Write(economy.Pots).size(); });
        saves += economy.Feeding.Changed().Subscribe([&] {
            written += Save::FeedingRecordJson::Write(economy.Feeding, economy.Clock.LocalNow()).size();
        });
    }
    // One second is played untimed, so first-time work stays out of the measurement. Its bytes
    // still land in written.
    economy.Loop.AdvanceBy(1000);
    for (auto _ : state)
    {
        economy.Loop.AdvanceBy(1000);
    }
    benchmark::DoNotOptimize(written);
    // The added 1 is the untimed second above: 999 iterations cover 1000 game seconds, so
    // 1,200,000 bytes would show as 1200. It is a plain average per game second, not a rate over
    // real time.
    state.counters["bytes_written_per_second"] =
        benchmark::Counter(static_cast<double>(written) / static_cast<double>(state.iterations() + 1));
    state.SetLabel(writeRecords ? "loops and the three records written on every change" : "tick loops only");
}
BENCHMARK(BM_EconomyGameSecond)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
