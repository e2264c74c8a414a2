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
#include "Platform/NullRenderer.h"
#include "Platform/Scheduler.h"
#include "SaveSystem/GridJsonWriter.h"

#include <gtest/gtest.h>

#include <memory>

namespace Hearthly::Merge::App
{
namespace
{

const GameContent& Content(bool playground)
{
    static std::unique_ptr<GameContent> packs[2];
    auto& pack = packs[playground ? 1 : 0];
    if (!pack)
    {
        std::vector<std::string> problems;
        std::optional<std::filesystem::path> level;
        if (playground)
        {
            level = HEARTHLY_APP_TEST_LEVEL;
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
    explicit AppWorld(const GameContent& content, const std::string& storedDeviceId = {})
    {
        if (!storedDeviceId.empty())
        {
            Store.SetString("deviceId", storedDeviceId);
        }
        App = std::make_unique<GameApp>(GameApp::Environment{Log, Clock, Loop, Renderer, Store, Clipboard,
                                                             content.Pack(), *content.Scene(),
                                                             !content.IsCustomLevel(), 1});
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
    Platform::Vector2 At(int column, int row) const { return App->CellToScreen(column, row); }

    Platform::ManualClock Clock;
    Platform::Scheduler Loop{Clock};
    Platform::CapturingLog Log;
    Platform::NullRenderer Renderer{540, 960};
    Platform::MemoryKeyValueStore Store;
    RecordingClipboard Clipboard;
    std::unique_ptr<GameApp> App;

private:
    Platform::Vector2 _mouse;
};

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

    // The user id is the device's, made once and kept.
    const std::string id = world.Store.GetString("deviceId");
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(world.App->Loader().UserIdText(), id);
    EXPECT_TRUE(world.Log.Errors().empty()) << world.Log.Errors().front();
}

// The id shown is the one kept on the device; one that is not an id (edited by hand) is replaced.
TEST(GameAppTest, TheUserIdIsTheOneKeptOnTheDevice)
{
    const struct
    {
        std::string Stored;
        bool Kept;
    } cases[] = {{"0123456789abcdef0123456789abcdef", true}, {"not an id!", false}, {std::string(100, 'a'), false}};
    for (const auto& c : cases)
    {
        AppWorld world(Content(true), c.Stored);
        world.LoadToPlay();
        const std::string shown = world.App->Loader().UserIdText();
        EXPECT_EQ(shown == c.Stored, c.Kept) << c.Stored;
        EXPECT_EQ(world.Store.GetString("deviceId"), shown);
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
    EXPECT_NE(world.Board(), played);
    EXPECT_EQ(world.App->ActiveSceneIndex(), 2);
    EXPECT_FALSE(world.App->Scenes().IsChangingScene());
    // The new scene plays: the three logs merge again.
    world.Drag(world.At(0, 0), world.At(1, 0));
    EXPECT_EQ(world.Board(), played);
}

TEST(GameAppTest, TheDumpHoldsTheBoardAndTheStampedPlayerRecord)
{
    AppWorld world(Content(true));
    world.LoadToPlay();
    const auto dump = world.App->Dump();
    EXPECT_EQ(dump.begin().key(), "grid");
    EXPECT_EQ(dump["grid"].dump(2), world.Board());
    const auto& player = dump["player"];
    EXPECT_EQ(player.begin().value(), "Hearthly.Merge.PlayerStats, PlayerStats");
    EXPECT_EQ(player["SaveTime"], world.Clock.LocalNow().ToIsoString());
    EXPECT_EQ(player["Coins"], 45);
}

} // namespace
} // namespace Hearthly::Merge::App
