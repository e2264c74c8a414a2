// The allocation counter below replaces the global operator new with malloc; GCC cannot see that
// the replaced delete matches it.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "GameController/FlightView.h"
#include "GameController/ItemViewPool.h"
#include "GameController/ObstacleProgress.h"
#include "GameController/SpritesConfigAggregator.h"
#include "GameController/TimerUi.h"
#include "GameController/WorkshopBubbleUi.h"
#include "GameController/WorldRenderer.h"
#include "GameModel/CellHelper.h"
#include "GameModel/Workshop.h"
#include "Platform/NullRenderer.h"
#include "Platform/OrthoCamera.h"
#include "Platform/Tween/Tweener.h"

#include "Support/GameModelFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

// Counts heap allocations while a test asks for it, to hold the frame loop to its promise of
// drawing without allocating.
namespace
{
// Off by default, so that what gtest and the test setup allocate is not counted. Both variables
// are atomic because the replaced operator new serves every thread of the program.
std::atomic<bool> g_countAllocations{false};
std::atomic<long> g_allocations{0};
} // namespace

// Replaces the global operator for the whole test program, not just for this test. It must not
// allocate through new itself, or it would call itself without end.
void* operator new(std::size_t size)
{
    if (g_countAllocations.load(std::memory_order_relaxed))
    {
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    }
    // malloc(0) may return null, which would be taken for a failure and thrown as bad_alloc;
    // asking for one byte avoids that.
    if (void* memory = std::malloc(size == 0 ? 1 : size))
    {
        return memory;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
    // Going through the single-object form counts an array once and shares its failure handling.
    return operator new(size);
}
void operator delete(void* memory) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory) noexcept
{
    std::free(memory);
}
// The compiler may choose the sized forms when it knows the object's size. free needs no size, so
// the argument is ignored.
void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept
{
    std::free(memory);
}
// The nothrow forms must come from the same heap as the replaced delete (the standard library's
// temporary buffers use them).
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    // The throwing form does the counting and the malloc. Its exception has to be caught here,
    // since one leaving a noexcept function ends the program, and callers of this form test for
    // null instead.
    try
    {
        return operator new(size);
    }
    catch (...)
    {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return operator new(size, std::nothrow);
}
// Called when a constructor throws inside a nothrow new expression, so it too has to return the
// block to malloc's heap.
void operator delete(void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}

namespace Hearthly::Merge
{
namespace
{

using Platform::Color;
using Platform::NullRenderer;
using CallKind = Platform::NullRenderer::CallKind;

// Draws nothing and records nothing, so that it allocates nothing either.
class SilentRenderer final : public Platform::IRenderer
{
public:
    void BeginFrame() override {}
    void EndFrame() override {}
    void Clear(Color) override {}
    // The drawing methods only bump Calls, which lets a test prove that a frame drew something
    // without recording what.
    void FillRect(const Platform::RectF&, Color, float) override { ++Calls; }
    void DrawRect(const Platform::RectF&, Color, float, float) override { ++Calls; }
    void DrawLine(float, float, float, float, Color, float) override { ++Calls; }
    void DrawSprite(std::string_view, const Platform::RectF&, const Platform::SpriteStyle&) override
    {
        ++Calls;
    }
    // Claiming every sprite sends the board down its sprite path instead of the coloured fallback
    // that an unknown ground sprite gets.
    bool HasSprite(std::string_view) const override { return true; }
    void DrawText(std::string_view, const Platform::RectF&, const Platform::TextStyle&) override { ++Calls; }
    Platform::TextSize MeasureText(std::string_view, const Platform::TextStyle&) override { return {}; }
    void PushClip(const Platform::RectF&) override {}
    void PopClip() override {}
    int OutputWidth() const override { return 540; }
    int OutputHeight() const override { return 960; }
    float DpiScale() const override { return 1; }
    std::string SaveScreenshot(const std::string&) override { return {}; }

    long Calls = 0;
};

// Sets up a small board with its views, pools, camera and recording renderer. A test arranges
// cells and views, calls Frame, and examines the order, place and style of the recorded calls.
class WorldRendererTest : public ::testing::Test
{
protected:
    WorldRendererTest()
    {
        World.Content().Game._obstacles[0].Sprite = "Bush";
        // A 3 x 2 board; the camera looks at its middle, 96 pixels per cell.
        World.AddCells(3, 2);
        // Each cell gets a ground tile, but the renderer does not know the sprite "Ground" yet, so
        // the ground comes out as plain fills until a test calls AddSprite.
        for (const auto& cell : World.Board.Cells())
        {
            World.TileMap.SetTile("level", cell->Position(), "Ground");
        }
        World.TileMap.AddLayer("clouds");
        World.TileMap.AddLayer("selection");
        Camera.SetPosition({1.5f, 1.0f, 0});
    }

    // Puts a view on the cell as the board's redraw does.
    AbstractItemView& Show(Platform::CellPosition position, ItemId id, int32_t level = 1)
    {
        const auto item = World.Place(position, id, level);
        // The view belongs to the pool, and the returned reference is good for use until the view
        // is despawned.
        AbstractItemView& view = Views.Spawn(id);
        view.SetPosition(CellHelper::WorldPosition(*World.CellAt(position)));
        view.SetView(item);
        return view;
    }

    std::vector<NullRenderer::Call> Frame()
    {
        // Tests that draw several frames rely on this dropping the earlier calls, so that a sprite
        // missing from the new frame is not found in the old one. The returned vector is a copy
        // and survives the next Frame.
        Renderer.BeginFrame();
        Board.Draw();
        return Renderer.Calls();
    }

    // Index of the first call that matches, or -1.
    template <typename Pred> static long IndexOf(const std::vector<NullRenderer::Call>& calls, Pred pred)
    {
        // Callers must check for -1 before they use the result as an index.
        const auto found = std::find_if(calls.begin(), calls.end(), pred);
        return found == calls.end() ? -1 : static_cast<long>(found - calls.begin());
    }
    // The lambda keeps the pointer, not the text, so the name has to outlive the predicate; string
    // literals do.
    static auto Sprite(const char* name)
    {
        return [name](const NullRenderer::Call& c)
        { return c.Kind == CallKind::DrawSprite && c.Name == name; };
    }
    static auto Fill(Color colour)
    {
        return [colour](const NullRenderer::Call& c)
        { return c.Kind == CallKind::FillRect && c.Colour == colour; };
    }

    // The order of these members matters: World comes first because the sprites, pools and Board
    // are built from its parts, and Board comes last because it refers to the renderer, camera and
    // views above it. Destruction runs the other way round.
    Testing::GameModelWorld World;
    SpritesConfigAggregator Sprites{World.Pack().Game, World.Pack().Chests, World.Pack().RemoveTypes};
    Platform::Tweener Tweens;
    ItemViewPool Views{Sprites, World.Pack().Game, Tweens};
    ObstacleProgress::Pool Progresses;
    TimerUi::Pool Timers;
    WorkshopBubbleUi::Pool Bubbles{Sprites, World.Pack().Game};
    FlightView::Pool Flights{&Tweens};
    NullRenderer Renderer{540, 960};
    // The 5 is half the visible height, so 960 pixels show 10 units, 96 pixels each. The width of
    // 540 shows 5.625 units, enough for the whole board of three cells.
    Platform::OrthoCamera Camera{540, 960, 5.0f};
    WorldRenderer Board{Renderer, Camera, World.TileMap, World.Board, Views};
};

TEST_F(WorldRendererTest, DrawsTheLayersBottomFirst)
{
    World.TileMap.SetTile("clouds", {0, 0, 0}, "Reserved");
    World.TileMap.SetTile("selection", {1, 0, 0}, "Frame");
    Show({1, 0, 0}, ItemId::Log, 2);
    // Open level 4 is above the player's level, which closes the cell and gives the frame its fog.
    World.CellAt({2, 1, 0})->SetOpenLevel(4);
    FlightView& flight = Flights.Spawn();
    flight.SetSprite("Flying");
    flight.Position = {1, 1, 0};
    Board.SetFlights(&Flights.Active());

    const auto calls = Frame();
    // Searches a reversed copy for the last ground fill and turns the index back: with 10 calls
    // and a match at reversed index 4, the result is 10 - 1 - 4 = 5. Without a match, -1 yields
    // the number of calls, and the first comparison below fails.
    const long lastGround =
        static_cast<long>(calls.size()) - 1 -
        IndexOf(std::vector(calls.rbegin(), calls.rend()),
                [](const auto& c)
                {
                    return c.Kind == CallKind::FillRect &&
                           (c.Colour == WorldRenderer::LightGreen || c.Colour == WorldRenderer::DarkGreen);
                });
    const long reserved = IndexOf(calls, Sprite("Reserved"));
    const long selection = IndexOf(calls, Sprite("Frame"));
    const long item = IndexOf(calls, Sprite("Log2"));
    const long fog = IndexOf(calls, Fill(WorldRenderer::Fog));
    const long flying = IndexOf(calls, Sprite("Flying"));
    // Each comparison below needs a larger index than the one before, so knowing that the first is
    // not -1 is enough to show that the others were found too. It also guards the indexing at the
    // end.
    ASSERT_GE(reserved, 0);
    EXPECT_LT(lastGround, reserved);
    EXPECT_LT(reserved, selection);
    EXPECT_LT(selection, item);
    EXPECT_LT(item, fog) << "fog covers what stands on closed cells";
    EXPECT_LT(fog, flying);
    // The closed cell counts as drawn, and the flight does not count as a view.
    EXPECT_EQ(Board.DrawnCells(), 6u);
    EXPECT_EQ(Board.DrawnViews(), 1u);

    // The marker and the frame sit on their cells: (0, 0) is one cell left of (1, 0).
    EXPECT_FLOAT_EQ(calls[reserved].Rect.X + 96.0f, calls[selection].Rect.X);
    EXPECT_EQ(calls[selection].Rect, calls[item].Rect);
}

TEST_F(WorldRendererTest, GroundIsACheckerOfTwoGreens)
{
    const auto calls = Frame();
    std::vector<Color> colours;
    for (const auto& call : calls)
    {
        if (call.Kind == CallKind::FillRect)
        {
            colours.push_back(call.Colour);
        }
    }
    // Row by row from (0, 0): even cells light, odd cells dark.
    const Color L = WorldRenderer::LightGreen;
    const Color D = WorldRenderer::DarkGreen;
    // The second row starts dark because the parity is that of x + y: (0, 1) is odd while (0, 0)
    // is even.
    EXPECT_EQ(colours, (std::vector<Color>{L, D, L, D, L, D}));

    // With the ground sprite known, the sprite itself is drawn in two tints.
    Renderer.AddSprite("Ground");
    const auto sprites = Frame();
    // Stops the test before the fixed indices below. Index 3 is the first cell of the second row,
    // as a row has three cells.
    ASSERT_EQ(sprites.size(), 6u);
    EXPECT_EQ(sprites[0].Sprite.Tint, Color::White());
    EXPECT_EQ(sprites[1].Sprite.Tint, WorldRenderer::CheckerTint);
    EXPECT_EQ(sprites[3].Sprite.Tint, WorldRenderer::CheckerTint) << "(0, 1) is dark: a checker, not stripes";
}

TEST_F(WorldRendererTest, ClosedCellsShowTheLevelThatOpensThem)
{
    // The first tile stands for level 1, so a cell that opens at level 3 uses "Cloud3", and level
    // 7 runs past the end of the list.
    Board.SetCloudLevelTiles({"Cloud1", "Cloud2", "Cloud3"});
    Renderer.AddSprite("Cloud3");
    World.CellAt({0, 1, 0})->SetOpenLevel(3);
    World.CellAt({1, 1, 0})->SetOpenLevel(7);  // beyond the cloud tiles: fog and number
    World.CellAt({2, 1, 0})->SetOpenLevel(2);  // its cloud is not drawable: fog and number
    Frame();
    // Six ground fills plus one for each closed cell, including the one that shows its cloud.
    EXPECT_EQ(Renderer.CallsOf(CallKind::FillRect).size(), 6u + 3u);
    EXPECT_EQ(Renderer.SpriteCalls("Cloud3").size(), 1u);
    EXPECT_TRUE(Renderer.TextCalls("3").empty()) << "the cloud tells the level";
    EXPECT_EQ(Renderer.TextCalls("7").size(), 1u);
    EXPECT_EQ(Renderer.TextCalls("2").size(), 1u);

    // A cell opens once the player's level reaches its open level, so level 3 opens the cells set
    // to 2 and 3 together, and the one set to 7 stays closed.
    World.Stats.SetPlayerLevel(3);
    Frame();
    EXPECT_TRUE(Renderer.SpriteCalls("Cloud3").empty());
    EXPECT_TRUE(Renderer.TextCalls("2").empty());
    EXPECT_EQ(Renderer.TextCalls("7").size(), 1u);
}

TEST_F(WorldRendererTest, LockedCellsAreShaded)
{
    World.CellAt({2, 0, 0})->Lock();
    const auto calls = Frame();
    const long shade = IndexOf(calls, Fill(WorldRenderer::LockedShade));
    ASSERT_GE(shade, 0);
    // The shade must directly follow its own cell's ground, so the call before it has the same
    // rectangle.
    EXPECT_EQ(calls[shade].Rect, calls[shade - 1].Rect) << "over its own cell's ground";
    // Six grounds and one shade: an open cell that is locked gets no fog.
    EXPECT_EQ(Renderer.CallsOf(CallKind::FillRect).size(), 7u);
}

TEST_F(WorldRendererTest, AttachmentsFollowTheirViewAndVanishWithItsItem)
{
    AbstractItemView& view = Show({0, 0, 0}, ItemId::Log, 1);
    const auto workshop = World.CellAt({0, 0, 0})->CellItem()->ConvertToWorkshop();
    // Show bound the view before the item became a workshop, so the view is set again from the
    // cell's present item.
    view.SetView(World.CellAt({0, 0, 0})->CellItem());
    workshop->SetState(WorkshopStates::Producing);
    workshop->SetRemainUpgradeTime(42);
    // Timer and bubble come from their own pools. Init ties each to the workshop, and the setter
    // hangs it on the view, which is how the board comes to draw it.
    TimerUi& timer = Timers.Spawn();
    timer.Init(workshop);
    view.SetTimerUi(&timer);
    WorkshopBubbleUi& bubble = Bubbles.Spawn();
    bubble.Init(workshop);
    view.SetWorkshopBubble(&bubble);

    Frame();
    EXPECT_EQ(Renderer.TextCalls("00:42").size(), 1u);
    EXPECT_EQ(Renderer.SpriteCalls("WoodPlank1").size(), 1u);

    // The timer reads the workshop afresh every frame.
    workshop->SetRemainUpgradeTime(41);
    Frame();
    EXPECT_EQ(Renderer.TextCalls("00:41").size(), 1u);

    // Emptied for a drag: neither the item nor its attachments show.
    view.SetView(nullptr);
    Frame();
    EXPECT_TRUE(Renderer.TextCalls("00:41").empty());
    EXPECT_TRUE(Renderer.SpriteCalls("WoodPlank1").empty());
}

TEST_F(WorldRendererTest, ViewsDrawWithTheirAlphaWherePlaced)
{
    AbstractItemView& view = Show({2, 1, 0}, ItemId::ObstacleWood1);
    view.Transform().Alpha = 0.3f;
    Frame();
    const auto bush = Renderer.SpriteCalls("Bush");
    ASSERT_EQ(bush.size(), 1u);
    EXPECT_FLOAT_EQ(bush[0].Sprite.Alpha, 0.3f);
    // The centre of cell (2, 1) is one cell right and half a cell up from the camera at (1.5, 1).
    EXPECT_FLOAT_EQ(bush[0].Rect.CenterX(), 270.0f + 96.0f);
    // World y grows upwards and screen y downwards, so being half a cell above the camera takes 48
    // pixels off the middle, 480.
    EXPECT_FLOAT_EQ(bush[0].Rect.CenterY(), 480.0f - 48.0f);

    // From here on the reference must not be used, as the view is back in the pool.
    Views.Despawn(view);
    Frame();
    EXPECT_TRUE(Renderer.SpriteCalls("Bush").empty());
}

TEST_F(WorldRendererTest, OnlyWhatIsOnScreenIsDrawn)
{
    Show({0, 0, 0}, ItemId::Log);
    // The camera now sees about 97 to 103 across and 95 to 105 up, far from a board that lies
    // within 3 by 2. Both counters must read zero and not keep an earlier frame's numbers.
    Camera.SetPosition({100, 100, 0});
    EXPECT_TRUE(Frame().empty());
    EXPECT_EQ(Board.DrawnCells(), 0u);
    EXPECT_EQ(Board.DrawnViews(), 0u);
}

// The new board has six cells like the old one, so a renderer that noticed a rebuild by the number
// of cells would go on drawing the old ground.
TEST_F(WorldRendererTest, RebuiltBoardGetsItsOwnGround)
{
    Renderer.AddSprite("Ground");
    Renderer.AddSprite("Sand");
    Frame();
    World.Board.Clear();
    // A new board of the same size on other ground.
    for (int x = 0; x < 6; ++x)
    {
        World.Board.AddCell({x, 5, 0});
        World.TileMap.SetTile("level", {x, 5, 0}, "Sand");
    }
    // The view now covers y from 0.5 to 10.5, which still takes in the old rows, and their
    // "Ground" tiles are still in the tile map. They must not be drawn, because the board has no
    // cells there any more.
    Camera.SetPosition({3, 5.5f, 0});
    Frame();
    EXPECT_EQ(Renderer.SpriteCalls("Sand").size(), 6u);
    EXPECT_TRUE(Renderer.SpriteCalls("Ground").empty());
}

TEST_F(WorldRendererTest, AWarmFrameAllocatesNothing)
{
    // The fixture's renderer records its calls and so would allocate. A second board over the same
    // tile map, grid and views draws into the silent one instead.
    SilentRenderer silent;
    Platform::OrthoCamera camera{540, 960, 5.0f, {1.5f, 1.0f, 0}};
    WorldRenderer board{silent, camera, World.TileMap, World.Board, Views};
    board.SetCloudLevelTiles({"Cloud1", "Cloud2"});
    World.TileMap.SetTile("clouds", {0, 1, 0}, "Reserved");
    World.TileMap.SetTile("selection", {1, 0, 0}, "Frame");
    World.CellAt({2, 1, 0})->SetOpenLevel(2);
    AbstractItemView& view = Show({0, 0, 0}, ItemId::Log);
    const auto workshop = World.CellAt({0, 0, 0})->CellItem()->ConvertToWorkshop();
    // More than an hour (1 h 2 min 5 s), so the timer has a longer time to format than in the
    // other tests.
    workshop->SetRemainUpgradeTime(3725);
    view.SetView(World.CellAt({0, 0, 0})->CellItem());
    view.SetTimerUi(&Timers.Spawn());
    view.GetTimerUi()->Init(workshop);
    view.SetWorkshopBubble(&Bubbles.Spawn());
    view.GetWorkshopBubble()->Init(workshop);
    Show({1, 1, 0}, ItemId::ObstacleWood1).SetObstacleProgress(&Progresses.Spawn());
    FlightView& flight = Flights.Spawn();
    flight.SetSprite("Log1");
    board.SetFlights(&Flights.Active());
    // Leaves a tween running, so that the updates in the measured loop have something to move.
    view.StartReadyToMergeAnimation({1, 0, 0});

    // The first frame is drawn uncounted, since it may fill caches and grow buffers that later
    // frames reuse.
    board.Draw();
    const long warmCalls = silent.Calls;
    g_allocations = 0;
    g_countAllocations = true;
    for (int frame = 0; frame < 10; ++frame)
    {
        // Inside the counted stretch on purpose: advancing the tweens must not allocate either.
        Tweens.Update(16.7f);
        board.Draw();
    }
    // Switched off before the checks, because gtest may allocate while it evaluates and reports
    // them.
    g_countAllocations = false;
    EXPECT_EQ(g_allocations.load(), 0);
    // Guards against an empty success: the ground of six cells accounts for six calls, so more
    // than that means items or overlays were drawn too.
    EXPECT_GT(warmCalls, 6);
}

} // namespace
} // namespace Hearthly::Merge
