// One frame of the real game (input, update, redraw, SDL's software renderer on the offscreen
// driver, the interface over the board) on the shipped level and on a 20 x 20 board full of items,
// the shipped level again with an item's panel up and 20 flights in the air, the farm's economy at
// work (houses counting, a pot cooking, characters waiting), and the time from
// start to the first drawn frame of the board. Frames report the median and the 99th percentile of
// the process's CPU time per frame (counters median_ms and p99_ms); the phone's budget is 16.7 ms.
// The interface benchmark also counts the C++ allocations per frame once the pools are warm
// (operator new is replaced in this program only; SDL's own mallocs are not counted).

#include "Buildings/BuildingConfig.h"
#include "Buildings/IBuildingsService.h"
#include "BuildingsView/BuildingsLayer.h"
#include "Config/ContentPack.h"
#include "Config/SceneConfig.h"
#include "CookingSystem/ICookingSystem.h"
#include "FeedingSystem/CharacterModel.h"
#include "FeedingSystem/IFeedingSystem.h"
#include "GameApp.h"
#include "GameContent.h"
#include "GameLoader/IClipboard.h"
#include "GameModel/Cell.h"
#include "GameModel/CellHelper.h"
#include "GameModel/ICellItem.h"
#include "GameModel/IDraggable.h"
#include "Platform/CapturingLog.h"
#include "Platform/ManualClock.h"
#include "Platform/MemoryKeyValueStore.h"
#include "Platform/Scheduler.h"
#include "GameScene.h"
#include "GameView/CellItemMovingAnimator.h"
#include "Platform/Task.h"
#include "SdlShell.h"
#include "UI/UiController.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <new>
#include <vector>

#include "Platform/CountingAllocator.h"
#include "FrameBenchSupport.h"

using namespace Hearthly;
using namespace Hearthly::Merge;
using namespace Hearthly::Merge::App;
using namespace Hearthly::Merge::App::Bench;

namespace
{

// A 20 x 20 board with an item on every cell: every level of every chain in turn, then the
// obstacles and chest grades.
Config::SceneConfig FullBoard(const Config::ContentPack& pack)
{
    std::vector<std::string> tiles;
    for (const auto& chain : pack.Game.MergableSprites)
    {
        for (const auto& level : chain.Levels)
        {
            tiles.push_back(level);
        }
    }
    for (const auto& obstacle : pack.Game._obstacles)
    {
        tiles.push_back(obstacle.Sprite);
    }
    Config::SceneConfig scene;
    scene.SceneIndex = 2;
    scene.Name = "FullBoard";
    scene.LevelMap.Width = 20;
    scene.LevelMap.Height = 20;
    size_t next = 0;
    for (int x = 0; x < 20; ++x)
    {
        for (int y = 0; y < 20; ++y)
        {
            scene.LevelMap.Level[{x, y, 0}] = (x + y) % 2 == 0 ? "Ground" : "GroundDark";
            scene.LevelMap.Interactive[{x, y, 0}] = tiles[next++ % tiles.size()];
        }
    }
    return scene;
}

// The game running headless, at the first frame after Play.
struct Game
{
    Game(SdlShell& shell, const Config::SceneConfig& scene, bool contentCamera)
    {
        app = std::make_unique<GameApp>(GameApp::Environment{log, clock, loop, shell.Renderer(), shell.Audio(), store,
                                                             clipboard, Content().Pack(), scene, contentCamera, 1,
                                                             // Seeds and stars are measured in LivingFrameBench.
                                                             false, {}, false});
        renderer = &shell.Renderer();
        for (int i = 0; i < 600 && !app->IsReadyToPlay(); ++i)
        {
            Frame();
        }
        app->PressPlay();
        Frame();
    }

    void Frame() { StepFrame(loop, *app, *renderer); }

    void Mouse(Platform::PointerPhase phase, Platform::Vector2 at)
    {
        Platform::PointerEvent event = MouseAt(phase, at);
        event.Delta = at - last;
        last = at;
        app->HandleInput(event);
    }

    Platform::ManualClock clock;
    Platform::Scheduler loop{clock};
    Platform::CapturingLog log;
    Platform::MemoryKeyValueStore store;
    NoClipboard clipboard;
    Platform::SdlRenderer* renderer = nullptr;
    std::unique_ptr<GameApp> app;
    Platform::Vector2 last;
};

// One SDL for the frame benchmarks; the start-up benchmark stops it first (SDL runs once per process).
std::unique_ptr<SdlShell>& SharedShell()
{
    static std::unique_ptr<SdlShell> shell;
    return shell;
}

SdlShell& Shell()
{
    auto& shell = SharedShell();
    if (!shell)
    {
        std::string error;
        Platform::CapturingLog log;
        shell = SdlShell::Start(true, Content().Pack().Sprites, log, error);
        if (!shell)
        {
            std::fprintf(stderr, "SDL: %s\n", error.c_str());
            std::abort();
        }
    }
    return *shell;
}

void Report(benchmark::State& state, std::vector<double>& samples)
{
    std::sort(samples.begin(), samples.end());
    if (samples.empty())
    {
        return;
    }
    state.counters["median_ms"] = samples[samples.size() / 2];
    state.counters["p99_ms"] = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
}

// Holding an item and dragging it over the board: one pointer move per frame, into a new cell
// every frame, so every frame asks for the merge cells and redraws the views.
void RunFrames(benchmark::State& state, const Config::SceneConfig& scene, bool contentCamera, bool dragging)
{
    Game game(Shell(), scene, contentCamera);
    const int columns = scene.LevelMap.Width;
    const int rows = scene.LevelMap.Height;
    std::vector<double> samples;
    samples.reserve(4096);
    int step = 0;
    // The drag holds the first item the player may pick up (an open cell, a draggable item).
    Platform::Vector2 held;
    if (dragging)
    {
        for (const auto& cell : game.app->Board().Cells())
        {
            if (CellHelper::IsOpen(*cell) && !cell->IsEmmpty() && !cell->IsLocked() &&
                cell->CellItem()->HasAttribute<IDraggable>())
            {
                held = game.app->CellToScreen(cell->Column(), cell->Row());
                break;
            }
        }
        game.Mouse(Platform::PointerPhase::Down, held);
        game.Frame();
    }
    for (auto _ : state)
    {
        const double start = ProcessCpuMs();
        if (dragging)
        {
            ++step;
            game.Mouse(Platform::PointerPhase::Move, game.app->CellToScreen(step % columns, (step / columns) % rows));
        }
        game.Frame();
        const double spent = ProcessCpuMs() - start;
        samples.push_back(spent);
        state.SetIterationTime(spent / 1000.0);
    }
    if (dragging)
    {
        game.Mouse(Platform::PointerPhase::Up, held);
        game.Frame();
    }
    Report(state, samples);
}

void BM_Frame_ShippedLevel_Idle(benchmark::State& state)
{
    RunFrames(state, *Content().Scene(), true, false);
}
BENCHMARK(BM_Frame_ShippedLevel_Idle)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_Frame_ShippedLevel_Dragging(benchmark::State& state)
{
    RunFrames(state, *Content().Scene(), true, true);
}
BENCHMARK(BM_Frame_ShippedLevel_Dragging)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_Frame_FullBoard20x20_Idle(benchmark::State& state)
{
    static const auto scene = FullBoard(Content().Pack());
    RunFrames(state, scene, false, false);
}
BENCHMARK(BM_Frame_FullBoard20x20_Idle)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_Frame_FullBoard20x20_Dragging(benchmark::State& state)
{
    static const auto scene = FullBoard(Content().Pack());
    RunFrames(state, scene, false, true);
}
BENCHMARK(BM_Frame_FullBoard20x20_Dragging)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The shipped level with the interface at work: an item's panel up (refreshed every frame) and 20
// pictures in the air, launched together again as soon as they have landed. CPU time is taken over
// every frame; allocations are counted apart for frames that launch flights (each launch starts a
// flight's coroutine) and frames that only fly.
void BM_Frame_ShippedLevel_PanelAnd20Flights(benchmark::State& state)
{
    constexpr size_t FlightsInAir = 20;
    constexpr int WarmFrames = 240;
    Game game(Shell(), *Content().Scene(), true);
    GameScene* scene = game.app->ActiveGameScene();
    Ui::UiController* ui = game.app->Interface();
    if (scene == nullptr || ui == nullptr)
    {
        state.SkipWithError("the game scene did not start");
        return;
    }
    // The panel of the first item the player can touch.
    Platform::Vector2 item{-1, -1};
    std::vector<Platform::Vector3> cells;
    for (const auto& cell : game.app->Board().Cells())
    {
        if (!CellHelper::IsOpen(*cell))
        {
            continue;
        }
        cells.push_back(scene->Tiles().CellToWorld(cell->Position()));
        if (item.x < 0 && !cell->IsEmmpty() && !cell->IsLocked() && cell->CellItem()->HasAttribute<IDraggable>())
        {
            item = game.app->CellToScreen(cell->Column(), cell->Row());
        }
    }
    game.Mouse(Platform::PointerPhase::Down, item);
    game.Frame();
    game.Mouse(Platform::PointerPhase::Up, item);
    game.Frame();

    auto& animator = scene->MovingAnimator();
    std::vector<Platform::Task<void>> flights;
    flights.reserve(FlightsInAir);
    int launches = 0;
    // Launches the next 20 once the last ones have landed; true when it did.
    auto topUp = [&] {
        if (!animator.Flights().empty())
        {
            return false;
        }
        flights.clear();
        for (size_t i = 0; i < FlightsInAir; ++i)
        {
            const auto& from = cells[(static_cast<size_t>(launches) * 7 + i) % cells.size()];
            const auto& to = cells[(static_cast<size_t>(launches) * 7 + i * 5 + 3) % cells.size()];
            flights.push_back(animator.AnimatedMoveItem(ItemId::Coin, 1, from, to, 0.0f));
        }
        ++launches;
        return true;
    };
    for (int i = 0; i < WarmFrames; ++i)
    {
        topUp();
        game.Frame();
    }

    std::vector<double> samples;
    samples.reserve(8192);
    uint64_t flyingFrames = 0;
    uint64_t flyingAllocations = 0;
    uint64_t launchFrames = 0;
    uint64_t launchAllocations = 0;
    size_t inAir = 0;
    for (auto _ : state)
    {
        const uint64_t before = Hearthly::Platform::AllocationCounters::Allocations();
        const double start = ProcessCpuMs();
        const bool launched = topUp();
        game.Frame();
        const double spent = ProcessCpuMs() - start;
        const uint64_t allocated = Hearthly::Platform::AllocationCounters::Allocations() - before;
        samples.push_back(spent);
        state.SetIterationTime(spent / 1000.0);
        inAir += animator.Flights().size();
        (launched ? launchFrames : flyingFrames) += 1;
        (launched ? launchAllocations : flyingAllocations) += allocated;
    }
    Report(state, samples);
    const auto perFrame = [](uint64_t count, uint64_t frames)
    { return frames == 0 ? 0.0 : static_cast<double>(count) / static_cast<double>(frames); };
    state.counters["flights_in_air"] = perFrame(inAir, flyingFrames + launchFrames);
    state.counters["allocs_per_frame"] = perFrame(flyingAllocations, flyingFrames);
    state.counters["allocs_per_launch_frame"] = perFrame(launchAllocations, launchFrames);
    state.counters["panel_up"] = ui->PanelUp() != nullptr ? 1 : 0;
    flights.clear();
}
BENCHMARK(BM_Frame_ShippedLevel_PanelAnd20Flights)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The farm at work on the shipped level: four built houses filling their baskets and the storage
// house upgrading (five countdowns, their labels and basket displays redrawn every frame), a pot
// cooking the longest recipe and the five characters counting down to their next meal. Reports the
// CPU time per frame and the C++ allocations per warm frame.
void BM_Frame_ShippedLevel_Economy(benchmark::State& state)
{
    constexpr int WarmFrames = 240;
    Game game(Shell(), *Content().Scene(), true);
    if (game.app->ActiveGameScene() == nullptr)
    {
        state.SkipWithError("the game scene did not start");
        return;
    }
    for (HouseId house : {HouseId::SheriffHouse, HouseId::FishFarm, HouseId::CowFarm, HouseId::ChickenCoop})
    {
        BuildingConfig* config = game.app->Buildings().Find(house);
        config->SetLevel(7);
        config->StartGeneration();
    }
    std::string whyNot;
    game.app->Buildings().Find(HouseId::Storage)->SetLevel(0);
    game.app->CheatUpgrade(HouseId::Storage, 100000, whyNot);
    // The pot with the ingredients of the longest recipe, made fresh off the board.
    const Config::Recipe* longest = nullptr;
    for (const auto& recipe : Content().Pack().Recipies.Recipies())
    {
        if (longest == nullptr || recipe.CookTime > longest->CookTime)
        {
            longest = &recipe;
        }
    }
    std::vector<std::shared_ptr<ICellItem>> ingredients;
    for (const auto& component : longest->Components)
    {
        for (int32_t i = 0; i < component.Count; ++i)
        {
            ingredients.push_back(game.app->Factories().CellItems.CreateCellItem(component.ItemId, 0));
        }
    }
    auto& cooking = game.app->Cooking();
    auto pot = cooking.CreatePot(nullptr, ingredients);
    if (pot == nullptr || !cooking.StartCooking(pot))
    {
        state.SkipWithError("the pot did not start cooking");
        return;
    }
    for (int i = 0; i < WarmFrames; ++i)
    {
        game.Frame();
    }

    // The countdown labels change once a game second, and the renderer's text cache keeps each new
    // text: frames that change a label are counted apart from the steady ones.
    BuildingsLayer* layer = game.app->ActiveGameScene()->Buildings();
    std::string labels;
    std::string previous;
    labels.reserve(256);
    previous.reserve(256);
    const auto readLabels = [&](std::string& into) {
        into.clear();
        for (const auto& house : layer->Houses())
        {
            into.append(house->TimerText());
        }
        for (const auto& basket : layer->Baskets())
        {
            into.append(basket->Text());
        }
    };
    readLabels(previous);
    std::vector<double> samples;
    samples.reserve(8192);
    uint64_t steadyFrames = 0;
    uint64_t steadyAllocations = 0;
    uint64_t tickFrames = 0;
    uint64_t tickAllocations = 0;
    for (auto _ : state)
    {
        const uint64_t before = Hearthly::Platform::AllocationCounters::Allocations();
        const double start = ProcessCpuMs();
        // With HEARTHLY_BENCH_TRAP_ALLOC set, a debugger shows the first allocation of these frames.
        Hearthly::Platform::AllocationCounters::ArmTrap(true);
        game.Frame();
        Hearthly::Platform::AllocationCounters::ArmTrap(false);
        const double spent = ProcessCpuMs() - start;
        const uint64_t allocated = Hearthly::Platform::AllocationCounters::Allocations() - before;
        readLabels(labels);
        const bool tick = labels != previous;
        std::swap(labels, previous);
        (tick ? tickFrames : steadyFrames) += 1;
        (tick ? tickAllocations : steadyAllocations) += allocated;
        samples.push_back(spent);
        state.SetIterationTime(spent / 1000.0);
    }
    Report(state, samples);
    const auto perFrame = [](uint64_t count, uint64_t frames)
    { return frames == 0 ? 0.0 : static_cast<double>(count) / static_cast<double>(frames); };
    state.counters["allocs_per_frame"] = perFrame(steadyAllocations, steadyFrames);
    state.counters["allocs_per_label_frame"] = perFrame(tickAllocations, tickFrames);
    state.counters["pot_cooking"] = pot->IsCooking() ? 1 : 0;
    int32_t waiting = 0;
    for (const CharacterModel* character : game.app->Feeding().Characters())
    {
        waiting += character->IsProcessStarted() ? 1 : 0;
    }
    state.counters["characters_waiting"] = waiting;
    int32_t counting = 0;
    for (const BuildingConfig* house : game.app->Buildings().Houses())
    {
        counting += house->IsUpgradeInProgress() || house->IsGenerationStarted() ? 1 : 0;
    }
    state.counters["houses_counting"] = counting;
}
BENCHMARK(BM_Frame_ShippedLevel_Economy)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

// From nothing to the first frame that shows the board: content loaded and checked, SDL and the
// window up, every item picture rendered into the atlas, the composition built, the loader's frames
// (run back to back: the virtual clock does not wait) and the first frame after Play.
void BM_StartToFirstBoardFrame(benchmark::State& state)
{
    SharedShell().reset();
    for (auto _ : state)
    {
        std::vector<std::string> problems;
        auto content = GameContent::Load(HEARTHLY_CONTENT_DIR, std::nullopt, problems);
        std::string error;
        Platform::CapturingLog log;
        auto shell = SdlShell::Start(true, content->Pack().Sprites, log, error);
        if (!shell)
        {
            state.SkipWithError(error.c_str());
            return;
        }
        Platform::ManualClock clock;
        Platform::Scheduler loop{clock};
        Platform::MemoryKeyValueStore store;
        NoClipboard clipboard;
        GameApp app({log, clock, loop, shell->Renderer(), shell->Audio(), store, clipboard, content->Pack(),
                     *content->Scene(), true, 1});
        int frames = 0;
        while (!app.IsPlaying() && frames < 600)
        {
            loop.AdvanceBy(17);
            app.Update(17);
            app.PressPlay();
            shell->Renderer().BeginFrame();
            app.Draw();
            shell->Renderer().EndFrame();
            ++frames;
        }
        state.counters["frames"] = frames;
    }
}
BENCHMARK(BM_StartToFirstBoardFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
