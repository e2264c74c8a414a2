#include "Buildings/BuildingConfig.h"
#include "GameApp.h"
#include "GameContent.h"
#include "GameLoader/IClipboard.h"
#include "GameModel/Cell.h"
#include "GameModel/CellHelper.h"
#include "GameModel/ICellItem.h"
#include "GameModel/ICharacter.h"
#include "GameModel/IDraggable.h"
#include "GameScene.h"
#include "GameController/CharacterView.h"
#include "Platform/CapturingLog.h"
#include "Platform/ManualClock.h"
#include "Platform/MemoryKeyValueStore.h"
#include "Platform/NullAudio.h"
#include "Platform/NullRenderer.h"
#include "Platform/Scheduler.h"
#include "SaveSystem/GridJsonWriter.h"
#include "SoundManager/SoundManager.h"
#include "UI/CheatPanel.h"
#include "UI/UiController.h"
#include "UI/Widgets/Widget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

namespace Hearthly::Merge::App
{
namespace
{

// The playground level, the farm's map without its story (the board and interface tests), or the
// shipped farm with its story.
const GameContent& Content(bool playground, bool story = false)
{
    static std::unique_ptr<GameContent> packs[3];
    auto& pack = packs[story ? 2 : playground ? 1 : 0];
    if (!pack)
    {
        std::vector<std::string> problems;
        std::optional<std::filesystem::path> level;
        if (playground)
        {
            level = HEARTHLY_APP_TEST_LEVEL;
        }
        else if (!story)
        {
            level = std::filesystem::path(HEARTHLY_CONTENT_DIR) / "levels" / "farm.tmj";
        }
        pack = GameContent::Load(HEARTHLY_CONTENT_DIR, level, problems);
        EXPECT_TRUE(problems.empty()) << problems.front();
    }
    return *pack;
}

class RecordingClipboard final : public IClipboard
{
public:
    void SetText(const std::string& text) override { Text = text; }
    std::string Text;
};

// The whole game on a manual clock and a recording renderer; one frame is 16 ms.
struct AppWorld
{
    explicit AppWorld(const GameContent& content, const std::string& storedDeviceId = {}, bool spawners = false)
    {
        if (!storedDeviceId.empty())
        {
            Store.SetString("deviceId", storedDeviceId);
        }
        App = std::make_unique<GameApp>(GameApp::Environment{Log, Clock, Loop, Renderer, Audio, Store, Clipboard,
                                                             content.Pack(), *content.Scene(),
                                                             !content.IsCustomLevel(), 1, false, {},
                                                             // Stars would land on the cells these tests watch.
                                                             spawners});
    }

    // The farm in the language the system, the command line and the saved choice make.
    AppWorld(const GameContent& content, std::vector<std::string> system, std::string language, std::string saved)
    {
        if (!saved.empty())
        {
            Store.SetString("Language", saved);
        }
        App = std::make_unique<GameApp>(GameApp::Environment{Log, Clock, Loop, Renderer, Audio, Store, Clipboard,
                                                             content.Pack(), *content.Scene(),
                                                             !content.IsCustomLevel(), 1, false, {}, false, {},
                                                             nullptr, nullptr, std::move(system), std::move(language)});
    }

    void Frame()
    {
        Loop.AdvanceBy(16);
        App->Update(16);
        Renderer.BeginFrame();
        App->Draw();
        Renderer.EndFrame();
    }

    // Frames until Play is up; the count.
    int LoadToPlay()
    {
        int frames = 0;
        while (!App->IsReadyToPlay() && frames < 100)
        {
            Frame();
            ++frames;
        }
        App->PressPlay();
        Frame();
        return frames;
    }

    void Mouse(Platform::PointerPhase phase, Platform::Vector2 at)
    {
        Platform::PointerEvent event;
        event.Phase = phase;
        event.Device = Platform::PointerDevice::Mouse;
        event.PointerId = -1;
        event.Button = Platform::PointerButton::Left;
        event.Pressed = phase != Platform::PointerPhase::Up;
        event.Position = at;
        event.Delta = at - _mouse;
        _mouse = at;
        App->HandleInput(event);
        Frame();
    }

    void Finger(int id, Platform::PointerPhase phase, Platform::Vector2 at)
    {
        Platform::PointerEvent event;
        event.Phase = phase;
        event.Device = Platform::PointerDevice::Touch;
        event.PointerId = id;
        event.Pressed = phase != Platform::PointerPhase::Up;
        event.Position = at;
        App->HandleInput(event);
        Frame();
    }

    void Drag(Platform::Vector2 from, Platform::Vector2 to)
    {
        Mouse(Platform::PointerPhase::Down, from);
        Mouse(Platform::PointerPhase::Move, to);
        Mouse(Platform::PointerPhase::Up, to);
    }

    std::string Board() { return Save::GridJsonWriter::GetGridJson(App->Board()); }
    // The centre of an interface widget, in output pixels.
    Platform::Vector2 CentreOf(std::string_view name)
    {
        Ui::Widget* widget = App->Interface() != nullptr ? App->Interface()->Canvas().FindByName(name) : nullptr;
        EXPECT_NE(widget, nullptr) << name;
        return widget != nullptr ? Platform::Vector2{widget->ScreenRect().CenterX(), widget->ScreenRect().CenterY()}
                                 : Platform::Vector2{};
    }
    void Press(std::string_view name)
    {
        std::string why;
        EXPECT_TRUE(App->PressButton(name, why)) << name << ": " << why;
        Frame();
    }
    void Run(int64_t ms)
    {
        for (int64_t t = 0; t < ms; t += 16)
        {
            Frame();
        }
    }
    Platform::Vector2 At(int column, int row) const { return App->CellToScreen(column, row); }

    Platform::ManualClock Clock;
    Platform::Scheduler Loop{Clock};
    Platform::CapturingLog Log;
    Platform::NullRenderer Renderer{540, 960};
    Platform::NullAudio Audio;
    Platform::MemoryKeyValueStore Store;
    RecordingClipboard Clipboard;
    std::unique_ptr<GameApp> App;

private:
    Platform::Vector2 _mouse;
};

TEST(GameAppTest, TheLanguageIsTheCommandLinesTheSavedOrTheSystems)
{
    struct Case
    {
        std::vector<std::string> System;
        std::string Language;
        std::string Saved;
        std::string Played;
    };
    const Case cases[] = {
        {{}, "", "", "en"},
        {{"fr_FR.UTF-8", "ru_RU.UTF-8"}, "", "", "ru"},
        {{"ru_RU.UTF-8"}, "", "de", "de"},
        {{"ru_RU.UTF-8"}, "de", "en", "de"},
        {{"fr_FR"}, "", "xx", "en"},
    };
    for (const Case& c : cases)
    {
        AppWorld world(Content(false), c.System, c.Language, c.Saved);
        world.LoadToPlay();
        const auto ui = world.App->Dump()["ui"];
        EXPECT_EQ(ui["language"], c.Played) << c.Played;
        const auto& pack = world.App->Content();
        const auto& table = c.Played == "en" ? pack.Texts : pack.Translations.at(c.Played);
        EXPECT_EQ(world.App->Languages().GetTranslation("UI/Tasks"), table.GetTranslation("UI/Tasks")) << c.Played;
    }
}

TEST(GameAppTest, TheLanguageWindowSwitchesTheTextsOnScreenAndSavesTheChoice)
{
    AppWorld world(Content(false), {}, "", "");
    world.LoadToPlay();
    const auto& de = world.App->Content().Translations.at("de");
    world.Press("hud.settings");
    world.Press("menu.language");
    EXPECT_EQ(world.App->Dump()["ui"]["window"], "language");
    world.Press("language.de");
    world.Run(500);
    const auto ui = world.App->Dump()["ui"];
    EXPECT_EQ(ui["language"], "de");
    EXPECT_EQ(world.Store.GetString("Language"), "de") << "saved for the next start";
    EXPECT_FALSE(ui["labels"].empty());
    for (const auto& label : ui["labels"])
    {
        EXPECT_NE(label["text"], "Language") << "no English left on screen";
    }
    // A window built in English before the switch opens in German.
    world.Press("hud.storage");
    world.Run(500);
    bool german = false;
    const auto opened = world.App->Dump()["ui"]["labels"];
    for (const auto& label : opened)
    {
        german = german || (label["name"] == "storageintro.caption" &&
                            label["text"] == de.GetTranslation("UI/Wnd_StorageIntro_Caption"));
    }
    EXPECT_TRUE(german) << opened.dump();
}

TEST(GameAppTest, TheLoaderOffersPlayOnceTheBoardIsUp)
{
    // The loader waits for the end of its first frame before it loads anything.
    AppWorld world(Content(true));
    EXPECT_FALSE(world.App->IsReadyToPlay());
    EXPECT_EQ(world.App->Board().CellsCount(), 0u);
    world.App->PressPlay();
    EXPECT_FALSE(world.App->IsPlaying());

    const int frames = world.LoadToPlay();
    EXPECT_LE(frames, 10);
    EXPECT_EQ(world.App->Board().CellsCount(), 5u * 6u);
    EXPECT_FLOAT_EQ(world.App->Loader().Progress(), 1.0f);
    EXPECT_TRUE(world.App->IsPlaying());

    // Offline: no user id from a server, and the device's id (a credential) is not shown.
    const std::string id = world.Store.GetString("deviceId");
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(world.App->Loader().UserIdText(), "");
    EXPECT_TRUE(world.Log.Errors().empty()) << world.Log.Errors().front();
}

// The device id is the credential for the game server: kept on the device and durable before it
// is first used (one that is not an id is replaced), but never shown, copied or logged.
TEST(GameAppTest, TheDeviceIdIsKeptFlushedAndNeverShown)
{
    const struct
    {
        std::string Stored;
        bool Kept;
    } cases[] = {{"0123456789abcdef0123456789abcdef", true}, {"not an id!", false}, {std::string(100, 'a'), false}};
    for (const auto& c : cases)
    {
        AppWorld world(Content(true), c.Stored);
        const std::string id = world.Store.GetString("deviceId");
        EXPECT_EQ(id == c.Stored, c.Kept) << c.Stored;
        if (!c.Kept)
        {
            EXPECT_FALSE(world.Store.HasUnflushedChanges()) << "a new id is flushed before first use";
        }
        world.LoadToPlay();
        EXPECT_EQ(world.App->Loader().UserIdText(), "");
        std::string why;
        EXPECT_FALSE(world.App->PressButton("loader.copy", why)) << "nothing to copy while offline";
        EXPECT_EQ(world.Clipboard.Text, "");
        for (const auto& line : world.Log.Lines())
        {
            EXPECT_EQ(line.find(id), std::string::npos) << line;
        }
    }
}

// Presses before the board exists find no cell: the board then comes up exactly as without them.
TEST(GameAppTest, PointersBeforeTheBoardChangeNothing)
{
    std::string untouched;
    {
        AppWorld world(Content(true));
        world.LoadToPlay();
        untouched = world.Board();
    }
    AppWorld world(Content(true));
    const Platform::Vector2 points[] = {{270, 480}, {0, 0}, {-20, 5000}, {539, 959}};
    for (const auto& point : points)
    {
        world.Mouse(Platform::PointerPhase::Down, point);
        world.Finger(0, Platform::PointerPhase::Down, point);
        world.Mouse(Platform::PointerPhase::Move, {point.x + 60, point.y});
        world.Finger(0, Platform::PointerPhase::Up, point);
        world.Mouse(Platform::PointerPhase::Up, {point.x + 60, point.y});
    }
    world.LoadToPlay();
    EXPECT_EQ(world.Board(), untouched);
}

// A second finger ends the first finger's press where it was; the pinch that follows zooms and
// never carries the item along.
TEST(GameAppTest, ASecondFingerNeverMovesAnItem)
{
    AppWorld world(Content(true));
    world.LoadToPlay();
    const std::string before = world.Board();
    const auto log = world.At(0, 0);
    const auto empty = world.At(3, 3);
    world.Finger(0, Platform::PointerPhase::Down, log);
    world.Finger(1, Platform::PointerPhase::Down, empty);
    world.Finger(0, Platform::PointerPhase::Move, world.At(3, 4));
    world.Finger(1, Platform::PointerPhase::Move, world.At(4, 1));
    world.Finger(0, Platform::PointerPhase::Up, world.At(3, 4));
    world.Finger(1, Platform::PointerPhase::Up, world.At(4, 1));
    world.Loop.AdvanceBy(2000);
    EXPECT_EQ(world.Board(), before);
}

// On the shipped farm the player starts below every cloud's level: nothing is dropped on, taken
// from or tapped on a closed cell.
TEST(GameAppTest, ClosedCellsAreNotPlayed)
{
    AppWorld world(Content(false));
    world.LoadToPlay();
    Cell* openItem = nullptr;
    Cell* closedEmpty = nullptr;
    Cell* closedItem = nullptr;
    for (const auto& cell : world.App->Board().Cells())
    {
        const bool open = CellHelper::IsOpen(*cell);
        const bool draggable = !cell->IsEmmpty() && cell->CellItem()->HasAttribute<IDraggable>() && !cell->IsLocked();
        if (open && draggable && openItem == nullptr)
        {
            openItem = cell.get();
        }
        if (!open && cell->IsEmmpty() && closedEmpty == nullptr)
        {
            closedEmpty = cell.get();
        }
        if (!open && draggable && closedItem == nullptr)
        {
            closedItem = cell.get();
        }
    }
    ASSERT_NE(openItem, nullptr);
    ASSERT_NE(closedItem, nullptr);
    const std::string before = world.Board();
    auto screen = [&](const Cell* cell) { return world.At(cell->Column(), cell->Row()); };
    if (closedEmpty != nullptr)
    {
        world.Drag(screen(openItem), screen(closedEmpty));
    }
    world.Drag(screen(openItem), screen(closedItem));
    world.Drag(screen(closedItem), screen(openItem));
    for (int tap = 0; tap < 2; ++tap)
    {
        world.Mouse(Platform::PointerPhase::Down, screen(closedItem));
        world.Mouse(Platform::PointerPhase::Up, screen(closedItem));
    }
    world.Loop.AdvanceBy(2000);
    EXPECT_EQ(world.Board(), before);
}

// A scene change unloads the running game scene (its board goes, the grid object stays), waits,
// and builds the next one the same way.
TEST(GameAppTest, ASceneChangeRebuildsTheBoardInANewScene)
{
    AppWorld world(Content(true));
    world.LoadToPlay();
    world.Drag(world.At(0, 0), world.At(1, 0));  // a merge, so the old board differs from a fresh one
    const std::string played = world.Board();
    world.Run(1200);
    ASSERT_EQ(world.App->Dump()["ui"]["panel"], "panel.info") << "the new log is selected";
    const Grid* grid = &world.App->Board();

    world.App->Scenes().ChangeScene(2);
    world.Loop.AdvanceBy(600);
    EXPECT_EQ(world.App->Board().CellsCount(), 0u);
    EXPECT_EQ(world.App->ActiveGameScene(), nullptr);
    world.Loop.AdvanceBy(1100);
    for (int i = 0; i < 5; ++i)
    {
        world.Frame();
    }
    ASSERT_NE(world.App->ActiveGameScene(), nullptr);
    EXPECT_EQ(&world.App->Board(), grid);
    EXPECT_EQ(world.App->Board().CellsCount(), 5u * 6u);
    // The scene saved its board when the change started: the new scene object restores it.
    EXPECT_EQ(world.Board(), played);
    EXPECT_EQ(world.App->ActiveSceneIndex(), 2);
    EXPECT_FALSE(world.App->Scenes().IsChangingScene());
    EXPECT_TRUE(world.App->Dump()["ui"]["panel"].is_null()) << "the old board's item panel went with it";
    // The new scene plays: the merged log moves to a free cell.
    world.Drag(world.At(1, 0), world.At(0, 0));
    EXPECT_NE(world.Board(), played);
}

TEST(GameAppTest, TheDumpHoldsTheBoardThePlayerRecordAndTheInterface)
{
    AppWorld world(Content(true));
    EXPECT_TRUE(world.App->Dump()["ui"].is_null()) << "nothing of the interface before it loads";
    world.LoadToPlay();
    const auto dump = world.App->Dump();
    // The interface's description, with the bank's windows added after it.
    const auto described = world.App->Interface()->DescribeForDump();
    for (auto it = described.begin(); it != described.end(); ++it)
    {
        EXPECT_EQ(dump["ui"][it.key()], it.value()) << it.key();
    }
    EXPECT_EQ(dump["ui"]["hud"]["coins"], "45");
    EXPECT_EQ(dump.begin().key(), "grid");
    EXPECT_EQ(dump["grid"].dump(2), world.Board());
    const auto& player = dump["player"];
    EXPECT_EQ(player.begin().value(), "Hearthly.Merge.PlayerStats, PlayerStats");
    EXPECT_EQ(player["SaveTime"], world.Clock.LocalNow().ToIsoString());
    EXPECT_EQ(player["Coins"], 45);
}

// The farm holds its characters as board items; each character's view stands on its item's cell
// (none beside the board), takes the taps there, and the grid knows the same places.
TEST(GameAppTest, TheCharactersStandOnTheirBoardItems)
{
    AppWorld world(Content(false));
    world.LoadToPlay();
    GameScene* scene = world.App->ActiveGameScene();
    ASSERT_NE(scene, nullptr);
    std::vector<ItemId> found;
    for (const auto& cell : world.App->Board().Cells())
    {
        const auto& item = cell->CellItem();
        if (!item || !item->HasAttribute<ICharacter>())
        {
            continue;
        }
        found.push_back(item->Id());
        CharacterView* view = scene->FindCharacter(item->Id());
        ASSERT_NE(view, nullptr) << static_cast<int>(item->Id());
        const auto centre = scene->Tiles().CellToWorld(cell->Position());
        EXPECT_EQ(view->Position(), centre);
        EXPECT_EQ(world.App->Board().GetCharacterPosition(item->Id()), centre);

        std::vector<ItemId> tapped;
        Platform::ScopedConnection connection = view->Tapped.Subscribe([&](ItemId id) { tapped.push_back(id); });
        world.Mouse(Platform::PointerPhase::Down, world.At(cell->Column(), cell->Row()));
        world.Mouse(Platform::PointerPhase::Up, world.At(cell->Column(), cell->Row()));
        EXPECT_EQ(tapped, std::vector<ItemId>{item->Id()});
    }
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<ItemId>{ItemId::Sheriff, ItemId::Dog, ItemId::Chicken, ItemId::Cow, ItemId::Cat}));
}

// Sounds are off in a new game and music on; with sounds on, the board's events are heard, each
// once per event, and the music is started once, not again by the next game scene.
TEST(GameAppTest, TheBoardsEventsAreHeardWhenSoundsAreOn)
{
    AppWorld world(Content(true));
    world.LoadToPlay();
    EXPECT_EQ(world.Audio.CurrentMusic(), SoundManager::MusicClip);
    world.Drag(world.At(0, 0), world.At(1, 0));
    EXPECT_TRUE(world.Audio.PlayedSounds().empty()) << world.Audio.PlayedSounds().front();

    world.App->Sound().ToggleSounds();
    const struct
    {
        const char* What;
        std::function<void()> Act;
        std::vector<std::string> Heard;
    } cases[] = {
        {"coins gained", [&] { world.App->Player().AddCoins(5); }, {"coin"}},
        {"coins spent", [&] { world.App->Player().TakeCoins(5); }, {}},
        {"three apple trees merge", [&] { world.Drag(world.At(0, 2), world.At(1, 2)); }, {"merge"}},
        {"a refusal: the locked cell costs more than the coins",
         [&]
         {
             world.Mouse(Platform::PointerPhase::Down, world.At(4, 0));
             world.Mouse(Platform::PointerPhase::Up, world.At(4, 0));
             world.Mouse(Platform::PointerPhase::Down, world.At(4, 0));
             world.Mouse(Platform::PointerPhase::Up, world.At(4, 0));
         },
         {"refusal"}},
        {"a bought cell",
         [&]
         {
             world.App->Player().AddCoins(100);
             // The refusal's message closed the cell's panel and so cleared the selection: select, buy.
             for (int tap = 0; tap < 2; ++tap)
             {
                 world.Mouse(Platform::PointerPhase::Down, world.At(4, 0));
                 world.Mouse(Platform::PointerPhase::Up, world.At(4, 0));
             }
             world.Loop.AdvanceBy(GameController::UnlockedItemDelayMs);
         },
         {"coin", "unlock"}},
    };
    for (const auto& c : cases)
    {
        // Apart by more than the cues' gap, in which a repeated effect is dropped.
        world.Loop.AdvanceBy(500);
        const size_t before = world.Audio.PlayedSounds().size();
        c.Act();
        const std::vector<std::string> heard(world.Audio.PlayedSounds().begin() + static_cast<std::ptrdiff_t>(before),
                                             world.Audio.PlayedSounds().end());
        EXPECT_EQ(heard, c.Heard) << c.What;
    }

    world.App->Scenes().ChangeScene(2);
    world.Loop.AdvanceBy(1700);
    for (int i = 0; i < 5; ++i)
    {
        world.Frame();
    }
    ASSERT_NE(world.App->ActiveGameScene(), nullptr);
    EXPECT_EQ(world.Audio.MusicStarts(), 1);
}

// A pointer that lands on the interface stays there: the message panel over the bottom row keeps a
// tap from the log under it, which would otherwise be selected and open its own panel.
TEST(GameAppTest, TheInterfaceTakesItsPointersBeforeTheBoard)
{
    AppWorld world(Content(true));
    world.LoadToPlay();
    for (int tap = 0; tap < 2; ++tap)
    {
        world.Mouse(Platform::PointerPhase::Down, world.At(4, 0));
        world.Mouse(Platform::PointerPhase::Up, world.At(4, 0));
    }
    world.Run(1200);
    ASSERT_EQ(world.App->Dump()["ui"]["panel"], "panel.message");
    const auto log = world.At(0, 0);
    ASSERT_NE(world.App->Interface()->Canvas().WidgetAt(log), nullptr) << "the panel covers the log";
    world.Mouse(Platform::PointerPhase::Down, log);
    world.Mouse(Platform::PointerPhase::Up, log);
    world.Run(1200);
    EXPECT_EQ(world.App->Dump()["ui"]["panel"], "panel.message");

    // Once it is closed (its button opens the bank, closed too), the same tap selects the log and
    // opens the log's panel.
    world.Press("message.button");
    world.Press("bank.close");
    world.Run(1200);
    world.Mouse(Platform::PointerPhase::Down, log);
    world.Mouse(Platform::PointerPhase::Up, log);
    world.Run(1200);
    EXPECT_EQ(world.App->Dump()["ui"]["panel"], "panel.info");
}

// The storage button follows a held item: released over it, the item goes into the storehouse.
TEST(GameAppTest, AnItemReleasedOverTheStorageButtonIsStored)
{
    AppWorld world(Content(true));
    world.LoadToPlay();
    const auto button = world.CentreOf("hud.storage");
    world.Mouse(Platform::PointerPhase::Down, world.At(0, 0));
    world.Mouse(Platform::PointerPhase::Move, world.At(0, 1));
    world.Mouse(Platform::PointerPhase::Move, button);
    world.Mouse(Platform::PointerPhase::Up, button);
    world.Run(2000);
    const auto dump = world.App->Dump();
    EXPECT_TRUE(dump["grid"][0]["IsEmmpty"]) << "the log left (0, 0)";
    EXPECT_EQ(dump["ui"]["hud"]["storage"], "1/5");
}

// Items flying to a counter pass over the interface, not under it.
TEST(GameAppTest, FlightsAreDrawnOverTheInterface)
{
    AppWorld world(Content(true));
    world.LoadToPlay();
    const auto button = world.CentreOf("hud.storage");
    world.Mouse(Platform::PointerPhase::Down, world.At(0, 0));
    world.Mouse(Platform::PointerPhase::Move, world.At(0, 1));
    world.Mouse(Platform::PointerPhase::Move, button);
    world.Mouse(Platform::PointerPhase::Up, button);
    const auto& flights = world.App->ActiveGameScene()->MovingAnimator().Flights();
    ASSERT_FALSE(flights.empty()) << "the stored log flies to the button";
    const std::string sprite = flights.front()->Sprite();
    world.Frame();

    const auto& calls = world.Renderer.Calls();
    const auto isCounter = [](const Platform::NullRenderer::Call& call)
    { return call.Kind == Platform::NullRenderer::CallKind::DrawText && call.Name.find('/') != std::string::npos; };
    const auto lastCounter = std::find_if(calls.rbegin(), calls.rend(), isCounter);
    ASSERT_NE(lastCounter, calls.rend()) << "the HUD draws its storage counter";
    const auto flight = std::find_if(lastCounter.base(), calls.end(), [&](const auto& call)
                                     { return call.Kind == Platform::NullRenderer::CallKind::DrawSprite &&
                                              call.Name == sprite; });
    EXPECT_NE(flight, calls.end()) << sprite << " is drawn after the HUD";
}

// Seeds blowing over the farm pass under the baskets' labels, which stay legible, and under the
// interface.
TEST(GameAppTest, FlyingSeedsAreDrawnUnderTheBasketLabels)
{
    AppWorld world(Content(false), {}, true);
    world.LoadToPlay();
    for (BuildingConfig* house : world.App->Buildings().Houses())
    {
        house->SetLevel(1);
    }
    GameScene* scene = world.App->ActiveGameScene();
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(scene->Seeds(), nullptr);
    scene->Seeds()->StartSeeds();
    for (int i = 0; i < 4000 && scene->Seeds()->ActiveSeeds().empty(); ++i)
    {
        world.Frame();
    }
    ASSERT_FALSE(scene->Seeds()->ActiveSeeds().empty()) << "a wave of seeds blows in";
    // The frame a seed is on screen, and the call that drew it: the last sprite centred on it.
    const auto& calls = world.Renderer.Calls();
    std::optional<size_t> seedCall;
    for (int frame = 0; frame < 2000 && !seedCall; ++frame)
    {
        world.Frame();
        for (const auto* flying : scene->Seeds()->ActiveSeeds())
        {
            const Platform::Vector2 seed = scene->Camera().WorldToScreen(flying->Position());
            for (size_t i = 0; i < calls.size(); ++i)
            {
                const auto& call = calls[i];
                const float dx = call.Rect.X + call.Rect.W * 0.5f - seed.x;
                const float dy = call.Rect.Y + call.Rect.H * 0.5f - seed.y;
                if (call.Kind == Platform::NullRenderer::CallKind::DrawSprite && call.Rect.W > 0 &&
                    dx * dx + dy * dy < call.Rect.W * call.Rect.W * 0.01f)
                {
                    seedCall = i;
                }
            }
        }
    }
    ASSERT_TRUE(seedCall.has_value()) << "the seed is drawn";
    size_t labels = 0;
    const auto dump = world.App->Dump();
    for (const auto& house : dump["houses"])
    {
        if (house["basket"].is_null() || !house["basket"]["shown"].get<bool>())
        {
            continue;
        }
        const std::string text = house["basket"]["text"];
        for (size_t i = 0; i < calls.size(); ++i)
        {
            if (calls[i].Kind == Platform::NullRenderer::CallKind::DrawText && calls[i].Name == text)
            {
                ++labels;
                EXPECT_GT(i, *seedCall) << text << " is drawn over the seed";
            }
        }
    }
    EXPECT_GT(labels, 0u) << "the houses show their baskets";
    // And under the interface, so under a window's dimmed backdrop: the HUD's storage counter comes after.
    const auto counter = std::find_if(calls.begin(), calls.end(), [](const auto& call) {
        return call.Kind == Platform::NullRenderer::CallKind::DrawText && call.Name.find('/') != std::string::npos;
    });
    ASSERT_NE(counter, calls.end());
    EXPECT_GT(static_cast<size_t>(counter - calls.begin()), *seedCall);
}

// Buttons by name: the loader's Play while the loader shows, the interface's after; a name that
// does not exist, or a button that is not on screen, is refused with the reason.
TEST(GameAppTest, ButtonsArePressedByTheirNames)
{
    AppWorld world(Content(true));
    std::string why;
    EXPECT_FALSE(world.App->PressButton("hud.storage", why));
    EXPECT_NE(why.find("hud.storage"), std::string::npos) << why;
    while (!world.App->IsReadyToPlay())
    {
        world.Frame();
    }
    world.Press("loader.play");
    EXPECT_TRUE(world.App->IsPlaying());

    const struct
    {
        const char* Name;
        bool Pressed;
    } cases[] = {{"hud.nosuchbutton", false}, {"levelup.button", false}, {"hud.settings", true}};
    for (const auto& c : cases)
    {
        why.clear();
        EXPECT_EQ(world.App->PressButton(c.Name, why), c.Pressed) << c.Name << ": " << why;
        EXPECT_EQ(why.empty(), c.Pressed) << c.Name << ": " << why;
    }
    world.Run(600);
    EXPECT_EQ(world.App->Dump()["ui"]["window"], "menu");

    // A level-up opens the popup; its button accepts the level.
    world.App->Player().AddXP(5);
    world.Run(1500);
    EXPECT_EQ(world.App->Dump()["ui"]["window"], "levelup");
    world.Press("levelup.button");
    world.Run(100);
    EXPECT_EQ(world.App->Player().PlayerLevel(), 1);

    // The menu's home button asks first; confirmed, the next event tells the front end to quit.
    world.Press("hud.settings");
    world.Run(600);
    world.Press("menu.home");
    EXPECT_FALSE(world.App->IsQuitRequested());
    EXPECT_EQ(world.App->Dump()["ui"]["window"], "settings.quit");
    world.Press("quit.yes");
    EXPECT_TRUE(world.App->IsQuitRequested());
    EXPECT_FALSE(world.App->HandleInput(Platform::PointerEvent{}));
}

TEST(GameAppTest, LeftShiftAndPToggleTheCheatPanel)
{
    AppWorld world(Content(true));
    world.LoadToPlay();
    const struct
    {
        Platform::KeyEvent Key;
        bool Shown;
    } presses[] = {
        {{Platform::Key::P, true, false, Platform::NoModifiers}, false},
        {{Platform::Key::P, true, false, Platform::RightShiftHeld}, false},
        {{Platform::Key::P, true, false, Platform::LeftShiftHeld}, true},
        {{Platform::Key::P, true, true, Platform::LeftShiftHeld}, true},
        {{Platform::Key::P, true, false, Platform::LeftShiftHeld}, false},
    };
    for (const auto& press : presses)
    {
        world.App->HandleInput(press.Key);
        EXPECT_EQ(world.App->Interface()->Cheats().IsShown(), press.Shown);
    }
}

// The farm's first view on a portrait phone: all nine columns with a little to spare, and the
// bottom row above the item panel once it is up, so the panel never hides the selected item.
TEST(GameAppTest, TheFarmIsFramedForAPortraitScreen)
{
    AppWorld world(Content(false));
    world.LoadToPlay();
    const float cell = world.At(1, 0).x - world.At(0, 0).x;
    const float left = world.At(0, 0).x - cell / 2;
    const float right = world.At(8, 0).x + cell / 2;
    EXPECT_GT(left, 0.0f);
    EXPECT_LT(right, 540.0f);
    EXPECT_LT(left, cell) << "a small margin, not a shrunken board";

    // The coin beside the sheriff (a character opens its own panel).
    world.Mouse(Platform::PointerPhase::Down, world.At(5, 0));
    world.Mouse(Platform::PointerPhase::Up, world.At(5, 0));
    world.Run(1500);
    ASSERT_EQ(world.App->Dump()["ui"]["panel"], "panel.info");
    const float panelTop = world.App->Interface()->Canvas().FindByName("panel.info")->ScreenRect().Y;
    EXPECT_LE(world.At(5, 0).y + cell / 2, panelTop);
}

// Nothing the player taps sits under the task strip: once the camera rests, and zoomed as far out
// as the player may, the houses beside the board and the characters of its bottom row stay clear
// of the strip's card, on a small phone and on a large one.
TEST(GameAppTest, TheTaskStripLeavesTheHousesAndTheCharactersClear)
{
    for (const auto& [width, height] : {std::pair{360, 640}, std::pair{1080, 1920}})
    {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        AppWorld world(Content(false, true));
        world.Renderer.SetOutputSize(width, height);
        world.LoadToPlay();
        world.Run(1500);
        const int phrases = world.App->Dump()["dialog"]["phrases"];
        for (int i = 0; i < phrases; ++i)
        {
            world.Press("dialog.next");
        }
        // The camera glides to the first task's giver, holds, and comes back to rest.
        world.Run(8000);
        GameScene* scene = world.App->ActiveGameScene();
        ASSERT_NE(scene, nullptr);
        ASSERT_NE(scene->Buildings(), nullptr);
        const Ui::Widget* card = world.App->Interface()->Canvas().FindByName("tasks.card.0");
        ASSERT_NE(card, nullptr);
        ASSERT_TRUE(card->IsVisibleInTree());
        const Platform::RectF strip = card->ScreenRect();
        const auto clear = [&](const char* what, Platform::Vector3 centre, float side)
        {
            const Platform::Vector2 a = scene->Camera().WorldToScreen({centre.x - side / 2, centre.y - side / 2, 0});
            const Platform::Vector2 b = scene->Camera().WorldToScreen({centre.x + side / 2, centre.y + side / 2, 0});
            const Platform::RectF box{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
            const bool apart = box.Right() <= strip.X || strip.Right() <= box.X || box.Bottom() <= strip.Y ||
                               strip.Bottom() <= box.Y;
            EXPECT_TRUE(apart) << what << " at (" << box.X << ", " << box.Y << ", " << box.W << " x " << box.H
                               << ") under the strip's card at (" << strip.X << ", " << strip.Y << ", " << strip.W
                               << " x " << strip.H << ")";
        };
        for (const char* zoom : {"at rest", "zoomed out"})
        {
            SCOPED_TRACE(zoom);
            if (std::string_view(zoom) == "zoomed out")
            {
                scene->CameraControl().OnInputScale(-1000.0f);
                world.Frame();
            }
            for (const auto& house : scene->Buildings()->Houses())
            {
                clear("a house", house->Position(), BuildingsLayer::HouseSize);
            }
            for (const ItemId character : {ItemId::Dog, ItemId::Chicken})
            {
                clear(character == ItemId::Dog ? "the dog" : "the chicken",
                      world.App->Board().GetCharacterPosition(character), scene->Tiles().CellSize());
            }
        }
    }
}

// The shipped farm starts its story: the first dialog is up with the HUD hidden, the board waits
// under it, and tapping through the dialog brings the HUD back with the first task on the strip.
// A level of one's own plays without the story.
TEST(GameAppTest, TheFarmStartsWithItsFirstDialogAndALevelOfOnesOwnPlaysWithoutIt)
{
    AppWorld world(Content(false, true));
    world.LoadToPlay();
    world.Run(1500);
    auto dump = world.App->Dump();
    ASSERT_FALSE(dump["dialog"].is_null()) << dump["tasks"].dump();
    EXPECT_EQ(dump["dialog"]["phrase"], 0);
    EXPECT_FALSE(world.App->Interface()->IsHudShown());
    const int phrases = dump["dialog"]["phrases"];
    for (int i = 0; i < phrases; ++i)
    {
        world.Press("dialog.next");
    }
    world.Run(1500);
    dump = world.App->Dump();
    EXPECT_TRUE(dump["dialog"].is_null());
    EXPECT_TRUE(world.App->Interface()->IsHudShown());
    ASSERT_EQ(dump["tasks"].size(), 1u) << dump["tasks"].dump();
    EXPECT_TRUE(dump["tasks"][0]["open"]);
    EXPECT_EQ(dump["tutorial"]["step"], dump["tasks"][0]["name"]);
    EXPECT_GT(dump["tutorial"]["inactive"], 0);

    AppWorld ownLevel(Content(true));
    ownLevel.LoadToPlay();
    ownLevel.Run(1500);
    const auto free = ownLevel.App->Dump();
    EXPECT_TRUE(free["dialog"].is_null());
    EXPECT_TRUE(free["tasks"].empty());
    EXPECT_TRUE(free["tutorial"]["step"].is_null());
}

} // namespace
} // namespace Hearthly::Merge::App
