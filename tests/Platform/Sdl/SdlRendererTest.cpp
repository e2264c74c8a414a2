/*
 * Drives the real SDL renderer offscreen and judges it by the pixels of saved screenshots and by
 * its counters. One SDL system and window serve a suite, while each test gets a new renderer and
 * directory. Shot wraps a callback in a frame and reads the picture back; tests then probe single
 * points, or compare a frame drawn in part or from kept pictures with the same frame drawn whole.
 * The caches for sized sprites, turned sprites and texts are also called directly, with small
 * capacities. Order matters inside a test, because what a frame does depends on the frames before
 * it.
 */
#include "Platform/Sdl/SdlRenderer.h"
#include "Platform/Sdl/EmojiAtlas.h"
#include "Platform/Sdl/RoundedShapeCache.h"
#include "Platform/Sdl/SdlSystem.h"
#include "Platform/Sdl/SdlWindow.h"
#include "Platform/Sdl/SizedSpriteCache.h"
#include "Platform/Sdl/TurnedSpriteCache.h"
#include "Platform/Sdl/SurfacePainter.h"

#include <SDL_image.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace Hearthly::Platform
{
namespace
{

constexpr Color Background{20, 60, 30, 255};

PictureLook Sprite(std::string name, std::string glyph)
{
    PictureLook s;
    s.Name = std::move(name);
    s.Glyph = std::move(glyph);
    return s;
}

// The gap between the strongest and the weakest channel: 0 for any grey, 190 for {220, 30, 30}.
// The tests take more than 100 as clearly coloured; Background only reaches 40.
int Saturation(Color c)
{
    return std::max({c.R, c.G, c.B}) - std::min({c.R, c.G, c.B});
}

// The real window and renderer on SDL's offscreen driver: no display needed.
class SdlRendererTest : public ::testing::Test
{
  protected:
    static void SetUpTestSuite()
    {
        // Both have to be set before SDL starts, since it picks its drivers then.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        system = SdlSystem::Start({.Headless = true}, error).release();
        ASSERT_NE(system, nullptr) << error;
        window = SdlWindow::Create({}, error).release();
        ASSERT_NE(window, nullptr) << error;
    }

    static void TearDownTestSuite()
    {
        // The window goes first: it can only be destroyed while SDL's video part is still running.
        delete window;
        delete system;
        window = nullptr;
        system = nullptr;
    }

    void SetUp() override
    {
        // The suite's set-up may have stopped early and left no window, and the call below
        // dereferences it.
        ASSERT_NE(window, nullptr);
        std::string error;
        RendererOptions options;
        // Small enough that a test can overfill the text cache with a handful of texts.
        options.TextCacheCapacity = 8;
        renderer = SdlRenderer::Create(*window, options, error);
        ASSERT_NE(renderer, nullptr) << error;
        directory =
            std::filesystem::temp_directory_path() /
            (std::string("hearthly-sdl-") + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
             "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(directory);
    }

    void TearDown() override
    {
        // The renderer belongs to the shared window, so it is released here, before the next test
        // makes another one for that window and before the suite destroys it.
        renderer.reset();
        std::filesystem::remove_all(directory);
    }

    // Draws with the callback, saves a screenshot and reads it back.
    template <typename F> EmojiAtlas::SurfacePtr Shot(F&& draw)
    {
        renderer->BeginFrame();
        // Each shot starts from the same clear, so a pixel nothing covers equals Background
        // exactly; PNG loses nothing on the way.
        renderer->Clear(Background);
        draw();
        const std::string path = (directory / "shot.png").string();
        const std::string error = renderer->SaveScreenshot(path);
        renderer->EndFrame();
        EXPECT_EQ(error, "");
        // Null if the file cannot be read back, so callers check the picture before they probe it.
        return EmojiAtlas::SurfacePtr(IMG_Load(path.c_str()));
    }

    static SdlSystem* system;
    static SdlWindow* window;
    std::unique_ptr<SdlRenderer> renderer;
    std::filesystem::path directory;
};

SdlSystem* SdlRendererTest::system = nullptr;
SdlWindow* SdlRendererTest::window = nullptr;

// The other tests lean on these numbers: at scale 1 a drawing unit is one pixel of the screenshot,
// so rectangles and probes share coordinates.
TEST_F(SdlRendererTest, OpensAPortraitWindowWithTheSoftwareRendererOffscreen)
{
    EXPECT_EQ(system->VideoDriver(), "offscreen");
    EXPECT_EQ(window->Width(), 540);
    EXPECT_EQ(window->Height(), 960);
    EXPECT_TRUE(renderer->IsSoftware());
    EXPECT_EQ(renderer->OutputWidth(), 540);
    EXPECT_EQ(renderer->OutputHeight(), 960);
    EXPECT_FLOAT_EQ(renderer->DpiScale(), 1);
}

TEST_F(SdlRendererTest, ASpriteAndATextReachTheScreenshot)
{
    ASSERT_TRUE(renderer->LoadSprites({Sprite("Apple", "\xF0\x9F\x8D\x8E")}).empty());
    ASSERT_TRUE(renderer->HasSprite("Apple"));
    EXPECT_FALSE(renderer->HasSprite("Pear"));
    TextStyle style;
    style.Size = 40;
    style.Colour = Color::White();
    auto shot = Shot(
        [&]
        {
            renderer->DrawSprite("Apple", {100, 100, 128, 128});
            renderer->DrawSprite("Pear", {300, 100, 128, 128}); // unknown: nothing
            renderer->DrawText("Hello", {100, 400, 300, 60}, style);
        });
    ASSERT_NE(shot, nullptr) << IMG_GetError();
    ASSERT_EQ(shot->w, 540);
    ASSERT_EQ(shot->h, 960);

    // Every fourth pixel of the 128 by 128 area gives 32 * 32 = 1024 samples. More than 100
    // coloured ones leave room for the empty parts around the apple.
    int colourful = 0;
    for (int y = 100; y < 228; y += 4)
    {
        for (int x = 100; x < 228; x += 4)
        {
            colourful += Saturation(SurfacePainter::PixelAt(shot.get(), x, y)) > 100 ? 1 : 0;
        }
    }
    EXPECT_GT(colourful, 100) << "the apple should be drawn in colour";
    // The text is white on a ground whose red is 20, so red above 200 can only come from the
    // letters.
    int bright = 0;
    for (int y = 400; y < 460; ++y)
    {
        for (int x = 100; x < 400; ++x)
        {
            bright += SurfacePainter::PixelAt(shot.get(), x, y).R > 200 ? 1 : 0;
        }
    }
    EXPECT_GT(bright, 50) << "the text should be drawn";
    EXPECT_EQ(SurfacePainter::PixelAt(shot.get(), 360, 160), Background); // where "Pear" would be
    EXPECT_EQ(SurfacePainter::PixelAt(shot.get(), 500, 900), Background);
}

TEST_F(SdlRendererTest, ShapesRespectClipsAndRoundedCorners)
{
    const Color red{220, 30, 30, 255};
    auto shot = Shot(
        [&]
        {
            renderer->FillRect({20, 20, 200, 200}, red, 40);
            renderer->PushClip({300, 300, 50, 50});
            renderer->PushClip({320, 280, 100, 100}); // intersects to 320..350
            // Reaches from 250 to 450 both ways, well past the clips, so whatever lies outside
            // 320..350 by 300..350 was cut by them.
            renderer->FillRect({250, 250, 200, 200}, red);
            renderer->PopClip();
            renderer->PopClip();
            // Six pixels thick around y 600, about 597 to 603: the probe at 600 hits it, the one
            // at 610 does not.
            renderer->DrawLine(20, 600, 500, 600, red, 6);
            renderer->DrawRect({20, 700, 200, 100}, red, 8, 20);
        });
    ASSERT_NE(shot, nullptr);
    struct Probe
    {
        int x, y;
        bool filled;
    };
    // The first corner has radius 40 and its centre at (60, 60). The probe (22, 22) is about 54
    // away from that, so it lies outside the curve though inside the rectangle.
    const Probe probes[] = {
        {120, 120, true}, {22, 22, false},                      // rounded corner left open
        {335, 335, true}, {310, 335, false}, {335, 360, false}, // only the clip's intersection
        {260, 600, true}, {260, 610, false},                    // a thick line
        {24, 750, true},  {120, 750, false},                    // an outline, hollow inside
    };
    for (const Probe& p : probes)
    {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        EXPECT_EQ(SurfacePainter::PixelAt(shot.get(), p.x, p.y) == red, p.filled);
    }
}

TEST_F(SdlRendererTest, ASeeThroughRoundedPanelCoversEachPixelOnce)
{
    // Filled as bands and corner pieces: a seam or an overlap would show lighter or darker.
    const Color glass{250, 250, 250, 128};
    // The fraction must not blur the edges: the panel has to land on whole pixels, 100 to 299
    // across and 100 to 199 down, as the probes on both sides of its edges show.
    auto shot = Shot([&] { renderer->FillRect({100.4f, 100.4f, 200, 100}, glass, 20); });
    ASSERT_NE(shot, nullptr);
    // The middle is the measure for the rest. One coat of glass lifts red from 20 to about 135, a
    // second would lift it to about 193, so an overlap cannot pass for the same colour.
    const Color inside = SurfacePainter::PixelAt(shot.get(), 200, 150);
    EXPECT_NE(inside, Background);
    // With a radius of 20 the pieces can meet at x 120 and 280 and at y 120 and 180, so the probes
    // sit on and right beside those lines.
    for (const auto& [x, y] : {std::pair{200, 101}, {120, 105}, {119, 125}, {101, 150}, {280, 119}, {280, 120},
                               {200, 199}, {299, 150}, {119, 120}, {280, 180}})
    {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        EXPECT_EQ(SurfacePainter::PixelAt(shot.get(), x, y), inside);
    }
    // The four corner points lie inside the rectangle but about 27 from the corner's centre, past
    // the radius of 20; the last two lie just beyond the straight edges.
    for (const auto& [x, y] : {std::pair{101, 101}, {298, 101}, {101, 198}, {298, 198}, {99, 150}, {200, 201}})
    {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        EXPECT_EQ(SurfacePainter::PixelAt(shot.get(), x, y), Background) << "outside the rounded panel";
    }
}

TEST_F(SdlRendererTest, RoundedShapesDrawnFrameAfterFrameComeFromTheirPicturesAndLookTheSame)
{
    const Color red{220, 30, 30, 255};
    const Color glass{250, 250, 250, 128};
    const auto frame = [&] {
        // Without this the second and third frames would equal the first and not be drawn at all,
        // and the comparison would prove nothing.
        renderer->Invalidate(); // drawn whole every time
        return Shot([&] {
            renderer->FillRect({20, 20, 200, 200}, red, 40);
            renderer->DrawRect({20, 700, 200, 100}, red, 8, 20);
            renderer->FillRect({300.4f, 100.4f, 200, 100}, glass, 20);
        });
    };
    auto drawnEachTime = frame();
    // Only adds a repeat between the two frames that are compared, so the shapes have been seen
    // before when the last one is drawn.
    frame();
    auto fromPictures = frame();
    ASSERT_NE(drawnEachTime, nullptr);
    ASSERT_NE(fromPictures, nullptr);
    for (const auto& [x, y] : {std::pair{120, 120}, {22, 22}, {60, 24}, {24, 60}, {24, 750}, {120, 750}, {120, 703},
                               {120, 796}, {400, 150}, {301, 101}, {498, 198}, {299, 150}, {400, 201}, {420, 101}})
    {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        EXPECT_EQ(SurfacePainter::PixelAt(fromPictures.get(), x, y), SurfacePainter::PixelAt(drawnEachTime.get(), x, y));
    }
    EXPECT_EQ(SurfacePainter::PixelAt(fromPictures.get(), 120, 750), Background) << "the outline stays hollow";
}

TEST(RoundedShapeCacheTest, CoverageIsWholeInsideNoneOutsideAndAnOutlineIsHollow)
{
    // Points are pixel centres, hence the halves, in a shape of 100 by 50 with radius 10;
    // thickness 0 means filled. The point (0.5, 0.5) is 9.5 both ways from the corner's centre at
    // (10, 10), about 13.4 away, so it is outside. With thickness 4, x 6.5 is 2.5 past the band's
    // inner edge.
    const struct
    {
        float X, Y;
        int Thickness;
        float Coverage;
    } cases[] = {
        {50.5f, 25.5f, 0, 1.0f}, // the middle of a filled shape
        {0.5f, 0.5f, 0, 0.0f},   // the rounded-off corner
        {0.5f, 25.5f, 0, 1.0f},  // the straight edge
        {50.5f, 25.5f, 4, 0.0f}, // the inside of an outline
        {1.5f, 25.5f, 4, 1.0f},  // within the outline's band
        {6.5f, 25.5f, 4, 0.0f},  // just inside the band
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.X) + "," + std::to_string(c.Y) + " thickness " + std::to_string(c.Thickness));
        EXPECT_NEAR(RoundedShapeCache::Coverage(c.X, c.Y, 100, 50, 10, c.Thickness), c.Coverage, 0.01f);
    }
}

TEST_F(SdlRendererTest, AFrameEqualToTheLastDrawnOneLeavesTheScreenAsItIs)
{
    const Color red{220, 30, 30, 255};
    const auto frame = [&](float x) { return Shot([&] { renderer->FillRect({x, 100, 50, 50}, red); }); };

    auto first = frame(100);
    // Read after the first frame, so the checks below count only what this test does next.
    const uint64_t before = renderer->UnchangedFrames();
    auto again = frame(100);
    EXPECT_EQ(renderer->UnchangedFrames(), before + 1) << "nothing changed: nothing drawn";
    // Although nothing was drawn, the screenshot must still show the square.
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(SurfacePainter::PixelAt(again.get(), 120, 120), red) << "the screen keeps the last frame";

    // The square moves from 100..149 to 101..150: column 100 has to be cleared again and column
    // 150 filled.
    auto moved = frame(101);
    EXPECT_EQ(renderer->UnchangedFrames(), before + 1) << "a pixel's move is drawn";
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(SurfacePainter::PixelAt(moved.get(), 100, 120), Background);
    EXPECT_EQ(SurfacePainter::PixelAt(moved.get(), 150, 120), red);

    renderer->Invalidate();
    // The same content as the frame before, which would count as unchanged without the Invalidate
    // above.
    frame(101);
    EXPECT_EQ(renderer->UnchangedFrames(), before + 1) << "a window that lost its pixels is drawn again";
}

TEST_F(SdlRendererTest, AFrameDrawnOnlyWhereItChangedEqualsTheFrameDrawnWhole)
{
    ASSERT_TRUE(renderer->LoadSprites({Sprite("Apple", "\xF0\x9F\x8D\x8E")}).empty());
    TextStyle label;
    label.Size = 22;
    label.Colour = Color::White();
    label.Align = TextAlign::Center;
    bool groundDrawn = false;
    // A board-like frame: a cached ground, still pictures (scaled, turned), a see-through panel,
    // a clipped area and a text, with one square that moves.
    const auto draw = [&](float moving)
    {
        // The ground is drawn into the layer once and copied in later frames. It is drawn anew if
        // DrawLayer reports that it has no picture to copy.
        if (!groundDrawn || !renderer->DrawLayer(0))
        {
            // A failing ASSERT leaves only this lambda, not the test: Shot would go on with a
            // half-drawn frame.
            ASSERT_TRUE(renderer->BeginLayer(0));
            renderer->FillRect({0, 0, 540, 480}, {40, 120, 40, 255});
            renderer->FillRect({0, 480, 540, 480}, {60, 90, 40, 255});
            renderer->EndLayer();
            ASSERT_TRUE(renderer->DrawLayer(0));
            groundDrawn = true;
        }
        renderer->DrawSprite("Apple", {33.3f, 47.7f, 91.5f, 91.5f});
        renderer->DrawSprite("Apple", {150, 60, 80, 80}, {.RotationDeg = 17});
        // The only thing that differs between frames, so the area to draw again is where it was
        // and where it is now.
        renderer->FillRect({moving, 90, 60, 60}, {250, 200, 20, 255}, 12);
        renderer->FillRect({20, 200, 500, 300}, {255, 250, 240, 150}, 24);
        renderer->DrawText("Wood level 3", {20, 220, 500, 40}, label);
        renderer->PushClip({100, 600, 150, 150});
        renderer->FillRect({50, 550, 400, 400}, {20, 20, 200, 180}, 30);
        renderer->PopClip();
        renderer->DrawLine(10, 800, 530, 840, {250, 250, 250, 200}, 5);
    };
    Shot([&] { draw(260); });
    // Taken after the first frame, which has nothing before it to differ from, so only the next
    // one is counted.
    const uint64_t partial = renderer->PartialFrames();
    auto part = Shot([&] { draw(300); });
    EXPECT_EQ(renderer->PartialFrames(), partial + 1) << "a small change draws part of the frame";
    // Makes the renderer forget what is on the screen, so the same content is drawn whole and can
    // serve as the measure.
    renderer->Invalidate();
    auto whole = Shot([&] { draw(300); });
    ASSERT_NE(part, nullptr);
    ASSERT_NE(whole, nullptr);
    // Every pixel is compared, not a few probes: a missed area or a see-through panel blended
    // twice could be anywhere.
    int different = 0;
    for (int y = 0; y < whole->h; ++y)
    {
        for (int x = 0; x < whole->w; ++x)
        {
            different += SurfacePainter::PixelAt(part.get(), x, y) == SurfacePainter::PixelAt(whole.get(), x, y) ? 0 : 1;
        }
    }
    EXPECT_EQ(different, 0) << "pixels that differ between the partly drawn and the whole frame";
    // The square covered x 260 to 320 and now covers 300 to 360, so (270, 120) has to show the
    // ground layer again.
    EXPECT_EQ(SurfacePainter::PixelAt(part.get(), 270, 120), (Color{40, 120, 40, 255})) << "where the square was";
}

// Pictures and texts are drawn at whole pixels, whole degrees and byte alphas: a change smaller than
// that leaves the screen as it is, a bigger one is drawn, and the partly drawn frame equals the
// frame drawn whole.
TEST_F(SdlRendererTest, AChangeTooSmallToShowIsNotDrawn)
{
    ASSERT_TRUE(renderer->LoadSprites({Sprite("Apple", "\xF0\x9F\x8D\x8E")}).empty());
    // The starting values lie a little above a whole number, so that there is room for a change
    // that rounds to the same one.
    struct Look
    {
        float X = 100.2f;
        float Size = 80.2f;
        float Alpha = 1;
        float Degrees = 10.2f;
        float TextSize = 22.2f;
    };
    const auto draw = [&](const Look& look)
    {
        // The size has to be rounded by itself. Rounding the right edge would turn 100.2 + 80.2 =
        // 180.4 into 180 but 100.2 + 80.4 = 180.6 into 181, and the small change would show.
        renderer->DrawSprite("Apple", {look.X, 100.2f, look.Size, look.Size}, {.Alpha = look.Alpha});
        renderer->DrawSprite("Apple", {250, 100, 80, 80}, {.RotationDeg = look.Degrees});
        TextStyle label;
        label.Size = look.TextSize;
        label.Colour = Color::White();
        renderer->DrawText("Wood level 3", {20, 300, 500, 40}, label);
    };
    // Each look names one field and keeps the defaults for the rest, so a failure points at one
    // property. For example 10.4 degrees still rounds to 10 while 11.2 gives 11, and alpha 0.999 *
    // 255 = 254.7 still rounds to 255.
    const struct
    {
        const char* What;
        Look Small;
        Look Big;
    } cases[] = {
        {"moved", {.X = 100.4f}, {.X = 101.2f}},
        {"grown", {.Size = 80.4f}, {.Size = 81.4f}},
        {"faded", {.Alpha = 0.999f}, {.Alpha = 0.9f}},
        {"turned", {.Degrees = 10.4f}, {.Degrees = 11.2f}},
        {"text grown", {.TextSize = 22.4f}, {.TextSize = 23.4f}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.What);
        // Back to the starting look, since the case before left its big change on the screen.
        Shot([&] { draw({}); });
        const uint64_t unchanged = renderer->UnchangedFrames();
        Shot([&] { draw(c.Small); });
        EXPECT_EQ(renderer->UnchangedFrames(), unchanged + 1) << "too small to show";
        auto part = Shot([&] { draw(c.Big); });
        // Still one more than at the start: the big change did not add to the count.
        EXPECT_EQ(renderer->UnchangedFrames(), unchanged + 1) << "big enough to show";
        renderer->Invalidate();
        // Drawn whole from the same look, to show that the partly drawn frame left nothing stale
        // behind.
        auto whole = Shot([&] { draw(c.Big); });
        ASSERT_NE(part, nullptr);
        ASSERT_NE(whole, nullptr);
        int different = 0;
        for (int y = 0; y < whole->h; ++y)
        {
            for (int x = 0; x < whole->w; ++x)
            {
                different +=
                    SurfacePainter::PixelAt(part.get(), x, y) == SurfacePainter::PixelAt(whole.get(), x, y) ? 0 : 1;
            }
        }
        EXPECT_EQ(different, 0) << "pixels that differ between the partly drawn and the whole frame";
    }
}

TEST_F(SdlRendererTest, ALayerDrawnOnceIsCopiedInLaterFrames)
{
    const Color blue{30, 30, 220, 255};
    auto drawn = Shot(
        [&]
        {
            ASSERT_TRUE(renderer->BeginLayer(0));
            renderer->FillRect({0, 0, 100, 100}, blue);
            renderer->EndLayer();
            EXPECT_TRUE(renderer->DrawLayer(0)) << "drawn this frame, before its copy";
        });
    for (int frame = 0; frame < 3; ++frame)
    {
        SCOPED_TRACE(frame);
        // Starts as false, so the check fails if the callback never runs.
        bool copied = false;
        auto shot = Shot([&] { copied = renderer->DrawLayer(0); });
        EXPECT_TRUE(copied);
        ASSERT_NE(shot, nullptr);
        EXPECT_EQ(SurfacePainter::PixelAt(shot.get(), 50, 50), blue);
        // The layer was filled only up to 100, and the rest of it is see-through: the frame's own
        // clear has to show there.
        EXPECT_EQ(SurfacePainter::PixelAt(shot.get(), 150, 50), Background);
    }
    EXPECT_FALSE(renderer->DrawLayer(1)) << "a layer never drawn";
}

TEST_F(SdlRendererTest, ALayerOverAClearShowsThatClearThroughItsSeeThroughPartsWhateverItsColour)
{
    const Color glass{250, 250, 250, 128};
    const Color red{220, 30, 30, 255};
    // Builds its frame by hand instead of using Shot, because the clear colour is what changes
    // here.
    const auto frame = [&](Color clear, bool drawBetween) {
        renderer->BeginFrame();
        renderer->Clear(clear);
        if (drawBetween)
        {
            renderer->FillRect({300, 300, 10, 10}, glass); // the clear and the copy are no longer side by side
        }
        renderer->DrawLayer(0);
        const std::string path = (directory / "layer.png").string();
        EXPECT_EQ(renderer->SaveScreenshot(path), "");
        renderer->EndFrame();
        return EmojiAtlas::SurfacePtr(IMG_Load(path.c_str()));
    };
    // This frame only fills the layer and never copies it, so the clears of the later frames
    // cannot have got into its picture.
    renderer->BeginFrame();
    ASSERT_TRUE(renderer->BeginLayer(0));
    renderer->FillRect({0, 0, 100, 100}, glass);
    renderer->EndLayer();
    renderer->EndFrame();

    // One layer over two clears, then the second clear again with a small rectangle in between.
    // The layer must look the same whether its copy directly follows the clear or not.
    auto overBackground = frame(Background, false);
    auto overRed = frame(red, false);
    auto overRedApart = frame(red, true);
    ASSERT_NE(overBackground, nullptr);
    ASSERT_NE(overRed, nullptr);
    ASSERT_NE(overRedApart, nullptr);
    EXPECT_EQ(SurfacePainter::PixelAt(overBackground.get(), 150, 50), Background);
    EXPECT_EQ(SurfacePainter::PixelAt(overRed.get(), 150, 50), red);
    EXPECT_NE(SurfacePainter::PixelAt(overRed.get(), 50, 50), SurfacePainter::PixelAt(overBackground.get(), 50, 50))
        << "the see-through part shows the new clear";
    // A point in the glass, one beside it and the last pixel the glass covers.
    for (const auto& [x, y] : {std::pair{50, 50}, {150, 50}, {99, 99}})
    {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        const Color apart = SurfacePainter::PixelAt(overRedApart.get(), x, y);
        const Color together = SurfacePainter::PixelAt(overRed.get(), x, y);
        // One step of difference is allowed, because the two ways of drawing may round the blend
        // differently.
        EXPECT_NEAR(apart.R, together.R, 1);
        EXPECT_NEAR(apart.G, together.G, 1);
        EXPECT_NEAR(apart.B, together.B, 1);
    }
}

TEST_F(SdlRendererTest, TintAndAlphaChangeTheSprite)
{
    PictureLook square;
    square.Name = "Tile";
    // A white tile, so that the colour seen comes from the tint alone.
    square.Background = PictureColor{255, 255, 255, 255};
    square.Shape = PictureShape::Square;
    ASSERT_TRUE(renderer->LoadSprites({square}).empty());
    SpriteStyle style;
    style.Tint = {255, 0, 0, 255};
    style.Alpha = 0.5f;
    auto shot = Shot([&] { renderer->DrawSprite("Tile", {0, 0, 100, 100}, style); });
    const Color mid = SurfacePainter::PixelAt(shot.get(), 50, 50);
    // White times the red tint is {255, 0, 0}, drawn half over Background: red is (255 + 20) / 2 =
    // 137 and green 60 / 2 = 30. The margin is for rounding the half alpha to a byte.
    EXPECT_NEAR(mid.R, (255 + Background.R) / 2, 3);
    EXPECT_NEAR(mid.G, Background.G / 2, 3);
}

TEST_F(SdlRendererTest, ASizeDrawnFrameAfterFrameIsPreScaledAndLooksTheSame)
{
    ASSERT_TRUE(renderer->LoadSprites({Sprite("Apple", "\xF0\x9F\x8D\x8E")}).empty());
    ASSERT_NE(renderer->SizedSprites(), nullptr);
    // Averages the 54 by 54 pixels where the apple is drawn; 2916 is 54 * 54, so the bounds, the
    // divisor and the drawn rectangle have to change together. An average is compared because
    // scaling in another way may shift single pixels.
    const auto average = [](SDL_Surface* s)
    {
        long sum[3] = {0, 0, 0};
        for (int y = 40; y < 94; ++y)
        {
            for (int x = 40; x < 94; ++x)
            {
                const Color c = SurfacePainter::PixelAt(s, x, y);
                sum[0] += c.R;
                sum[1] += c.G;
                sum[2] += c.B;
            }
        }
        return Color{Uint8(sum[0] / 2916), Uint8(sum[1] / 2916), Uint8(sum[2] / 2916), 255};
    };
    auto first = Shot([&] { renderer->DrawSprite("Apple", {40, 40, 54, 54}); });
    // A size counts from the first time it is drawn.
    EXPECT_EQ(renderer->SizedSprites()->SizeCount(), 1u);
    for (int frame = 0; frame < 3; ++frame)
    {
        Shot([&] { renderer->DrawSprite("Apple", {40.2f, 39.8f, 54.3f, 53.7f}); }); // rounds to the same size
    }
    auto later = Shot([&] { renderer->DrawSprite("Apple", {40, 40, 54, 54}); });
    // Had 54.3 by 53.7 been kept as a size of its own, there would be two.
    EXPECT_EQ(renderer->SizedSprites()->SizeCount(), 1u);
    const Color a = average(first.get());
    const Color b = average(later.get());
    EXPECT_NEAR(a.R, b.R, 6);
    EXPECT_NEAR(a.G, b.G, 6);
    EXPECT_NEAR(a.B, b.B, 6);
}

TEST_F(SdlRendererTest, ASizePassingByNeverPushesOutASizeStillDrawn)
{
    ASSERT_TRUE(renderer->LoadSprites({Sprite("Apple", "\xF0\x9F\x8D\x8E")}).empty());
    const EmojiAtlas::Sprite* apple = renderer->Atlas().Find("Apple");
    ASSERT_NE(apple, nullptr);
    // Room for two sizes: one that stays in use and one place for which the others compete.
    SizedSpriteCache cache(renderer->Handle(), renderer->Atlas(), 2);
    const EmojiAtlas::Sprite* copy = nullptr;
    for (int frame = 0; frame < 4; ++frame)
    {
        // NextFrame has to come before the requests of each frame: the cache judges a size by the
        // frames in which it was asked for. Get returns null as long as it has no copy.
        cache.NextFrame();
        copy = cache.Get(*apple, 64, 64);
    }
    ASSERT_NE(copy, nullptr) << "a size drawn frame after frame is copied";
    // A picture growing through a new size every frame, as a pulsing item does.
    for (int frame = 0; frame < 20; ++frame)
    {
        SCOPED_TRACE(frame);
        cache.NextFrame();
        // Each size from 70 to 89 is asked for once in this loop, which is too little to earn a
        // copy.
        EXPECT_EQ(cache.Get(*apple, 70 + frame, 70 + frame), nullptr);
        // Compares the address, not only that there is a copy: pointers a caller got earlier have
        // to stay good while the size is in use.
        EXPECT_EQ(cache.Get(*apple, 64, 64), copy) << "the size in use keeps its copy";
    }
    // Once the other size stops changing it takes the free place.
    const EmojiAtlas::Sprite* settled = nullptr;
    for (int frame = 0; frame < 4; ++frame)
    {
        cache.NextFrame();
        EXPECT_EQ(cache.Get(*apple, 64, 64), copy);
        settled = cache.Get(*apple, 80, 80);
    }
    EXPECT_NE(settled, nullptr);
    EXPECT_EQ(cache.SizeCount(), 2u);
}

TEST_F(SdlRendererTest, TurnedCopiesAreKeptPerWholeDegreeAndTheLeastRecentlyDrawnMakesRoom)
{
    ASSERT_TRUE(renderer->LoadSprites({Sprite("Apple", "\xF0\x9F\x8D\x8E")}).empty());
    const EmojiAtlas::Sprite* apple = renderer->Atlas().Find("Apple");
    ASSERT_NE(apple, nullptr);
    // Room for two turned copies, so a third angle has to push one out or be refused.
    TurnedSpriteCache cache(renderer->Handle(), 2);
    cache.NextFrame();
    const auto* four = cache.Get(*apple, 60, 60, 4.2f);
    ASSERT_NE(four, nullptr);
    // A 60 by 60 picture turned by 4 degrees needs 60 * (cos 4 + sin 4), about 64 pixels across.
    EXPECT_GT(four->W, 60) << "room for the turned corners";
    // 4.2 and 3.8 both round to 4, so they share one copy and the same pointer comes back.
    EXPECT_EQ(cache.Get(*apple, 60, 60, 3.8f), four) << "the same whole degree";
    // Angles are brought into 0 to 359: -4 + 360 = 356, and 725 - 720 = 5.
    EXPECT_EQ(TurnedSpriteCache::Steps(-4), 356);
    EXPECT_EQ(TurnedSpriteCache::Steps(725), 5);
    const auto* minusFour = cache.Get(*apple, 60, 60, -4);
    ASSERT_NE(minusFour, nullptr);
    EXPECT_NE(minusFour->Texture, four->Texture);
    // Copies drawn in this frame are never given up for another angle, so a full cache answers
    // null instead.
    EXPECT_EQ(cache.Get(*apple, 60, 60, 10), nullptr) << "both copies are in use this frame";
    cache.NextFrame();
    // Marks only the -4 copy as used in the new frame. The 4 degree copy is then the one to go, so
    // the pointer "four" must not be read from here on.
    cache.Get(*apple, 60, 60, -4);
    EXPECT_NE(cache.Get(*apple, 60, 60, 10), nullptr) << "the copy not drawn this frame makes room";
    EXPECT_EQ(cache.Count(), 2u);
}

TEST_F(SdlRendererTest, TextsAreRenderedOnceAndTheOldestAreDropped)
{
    TextCache& cache = renderer->Texts();
    TextStyle style;
    style.Size = 24;
    // Measuring already renders the text into the cache, which is why the drawing below adds no
    // miss.
    const TextSize size = renderer->MeasureText("Coins", style);
    EXPECT_GT(size.W, 20);
    EXPECT_GT(size.H, 20);
    const uint64_t misses = cache.Misses();
    renderer->BeginFrame();
    for (Color colour : {Color::Black(), Color::White(), Color{255, 0, 0, 255}})
    {
        style.Colour = colour; // one texture serves every colour
        renderer->DrawText("Coins", {0, 0, 200, 50}, style);
    }
    renderer->EndFrame();
    EXPECT_EQ(cache.Misses(), misses);

    style.WrapWidth = 60;
    const TextSize wrapped = renderer->MeasureText("Coins and gems and energy", style);
    style.WrapWidth = 0;
    const TextSize single = renderer->MeasureText("Coins and gems and energy", style);
    // More than twice the height of a single line means that the text was broken into at least
    // three.
    EXPECT_GT(wrapped.H, single.H * 2);
    EXPECT_LE(wrapped.W, 60);

    // Twenty different texts into eight places: at least 12 have to be dropped.
    for (int i = 0; i < 20; ++i)
    {
        renderer->MeasureText("text " + std::to_string(i), style);
    }
    EXPECT_EQ(cache.Size(), cache.Capacity());
    EXPECT_GE(cache.Evictions(), 12u);
    EXPECT_EQ(renderer->MeasureText("", style).W, 0);
}

// Many texts through the small cache in a shuffled order, against a plain list of the most
// recently used: every text the list still holds is a hit with the same texture, every other one a
// miss, however the kept texts collide in the cache's table.
TEST_F(SdlRendererTest, TheTextCacheKeepsExactlyTheMostRecentlyUsedTexts)
{
    TextCache& cache = renderer->Texts();
    // The plain list below starts empty, so the cache has to as well.
    cache.Clear();
    struct Key
    {
        std::string Text;
        int Size;
        bool Bold;
        bool operator==(const Key&) const = default;
    };
    std::vector<std::pair<Key, SDL_Texture*>> recent; // most recently used first
    // A fixed start, so a failing run comes out the same every time.
    uint32_t state = 12345;
    const auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after a short while, and the remainders taken
        // below depend on them, so they are shifted away.
        return state >> 8;
    };
    for (int step = 0; step < 1500; ++step)
    {
        // Few enough keys that many come back while kept, enough that many are dropped.
        const uint32_t pick = next() % 24;
        // The number at the end makes each of the 24 keys different. A pick of 9 gives five times
        // 'c', so "ccccc9", in size 12 and not bold.
        const Key key{std::string(1 + pick % 5, static_cast<char>('a' + pick % 7)) + std::to_string(pick),
                      12 + static_cast<int>(pick % 3), pick % 2 == 0};
        // Read before Get, so the change tells whether this one request was a hit or a miss.
        const uint64_t misses = cache.Misses();
        const TextCache::Entry* entry = cache.Get(key.Text, key.Size, key.Bold, 0, TextAlign::Left);
        ASSERT_NE(entry, nullptr) << cache.LastError();
        auto kept = std::find_if(recent.begin(), recent.end(), [&](const auto& r) { return r.first == key; });
        if (kept != recent.end())
        {
            ASSERT_EQ(cache.Misses(), misses) << "step " << step << ": " << key.Text << " was kept";
            // A text that was kept must come back with the texture it had, not with one rendered
            // again.
            ASSERT_EQ(entry->Texture, kept->second) << "step " << step;
            // Taken out before it goes in at the front, so a key is in the list once and the back
            // is always the least recently used.
            recent.erase(kept);
        }
        else
        {
            ASSERT_EQ(cache.Misses(), misses + 1) << "step " << step << ": " << key.Text << " was dropped";
        }
        recent.insert(recent.begin(), {key, entry->Texture});
        if (recent.size() > cache.Capacity())
        {
            recent.pop_back();
        }
        // Checked at every step, so a wrong eviction is caught where it happens.
        ASSERT_EQ(cache.Size(), recent.size());
    }
    cache.Clear();
    EXPECT_EQ(cache.Size(), 0u);
    const uint64_t misses = cache.Misses();
    ASSERT_NE(cache.Get("again", 12, false, 0, TextAlign::Left), nullptr);
    EXPECT_EQ(cache.Misses(), misses + 1) << "a cleared cache renders again";
}

TEST_F(SdlRendererTest, AScreenshotThatCannotBeWrittenSaysWhere)
{
    renderer->BeginFrame();
    // The directory "missing" is never made, so the file cannot be written.
    const std::string path = (directory / "missing" / "shot.png").string();
    const std::string error = renderer->SaveScreenshot(path);
    renderer->EndFrame();
    EXPECT_NE(error.find(path), std::string::npos) << error;
}

// Gives the atlas tests a suite name of their own. The static system and window are the base
// class's: each suite starts them anew, which works because the suites run one after another and
// tear-down resets both to null.
class EmojiAtlasTest : public SdlRendererTest
{
};

TEST_F(EmojiAtlasTest, ComposesGlyphsInColourWithTintScaleBadgeAndBackground)
{
    EmojiAtlas& atlas = renderer->Atlas();
    // The probes below are fractions of the cell, so the test does not depend on its size in
    // pixels.
    const int c = atlas.CellSize();
    std::string problem;
    auto apple = atlas.Compose(Sprite("Apple", "\xF0\x9F\x8D\x8E"), problem);
    ASSERT_NE(apple, nullptr);
    EXPECT_EQ(problem, "");
    // A little below the middle, in the body of the apple.
    const Color centre = SurfacePainter::PixelAt(apple.get(), c / 2, c * 6 / 10);
    EXPECT_EQ(centre.A, 255);
    EXPECT_GT(Saturation(centre), 100) << "colour, not grey";

    PictureLook blue = Sprite("BlueApple", "\xF0\x9F\x8D\x8E");
    blue.Tint = PictureColor{0, 0, 255, 255};
    auto tinted = atlas.Compose(blue, problem);
    // The tint multiplies the colours: one without red leaves almost none of the apple's.
    EXPECT_LT(SurfacePainter::PixelAt(tinted.get(), c / 2, c * 6 / 10).R, 10);

    PictureLook small = Sprite("SmallApple", "\xF0\x9F\x8D\x8E");
    small.Scale = 0.4f;
    auto scaled = atlas.Compose(small, problem);
    // At scale 0.4 the glyph fills about the middle 40 percent of the cell, roughly from 30 to 70,
    // so a point an eighth in from the edge is empty.
    EXPECT_EQ(SurfacePainter::PixelAt(scaled.get(), c / 8, c / 2).A, 0); // the edge stays empty
    EXPECT_EQ(SurfacePainter::PixelAt(scaled.get(), c / 2, c * 55 / 100).A, 255);

    PictureLook badged = Sprite("Apple2", "\xF0\x9F\x8D\x8E");
    badged.Scale = 0.5f;
    badged.Badge = "2";
    badged.BadgeColor = PictureColor{255, 220, 0, 255};
    badged.Background = PictureColor{30, 120, 200, 255};
    auto withBadge = atlas.Compose(badged, problem);
    // The badge is yellow and the disc blue, so strong red and green with little blue can only be
    // the badge.
    const Color badge = SurfacePainter::PixelAt(withBadge.get(), c * 66 / 100, c * 78 / 100);
    const Color disc = SurfacePainter::PixelAt(withBadge.get(), c * 8 / 100, c / 2);
    EXPECT_EQ(SurfacePainter::PixelAt(withBadge.get(), 1, 1).A, 0); // outside the disc
    EXPECT_NEAR(disc.B, 200, 2);
    EXPECT_GT(badge.R, 150);
    EXPECT_GT(badge.G, 150);
    EXPECT_LT(badge.B, 120);

    // A look without a glyph: only the frame is drawn, solid near the edge and empty in the
    // middle.
    PictureLook frame;
    frame.Name = "SelectionFrame";
    frame.Background = PictureColor{255, 235, 59, 255};
    frame.Shape = PictureShape::Frame;
    auto framed = atlas.Compose(frame, problem);
    EXPECT_EQ(SurfacePainter::PixelAt(framed.get(), c / 2, c / 2).A, 0);
    EXPECT_EQ(SurfacePainter::PixelAt(framed.get(), c / 2, c * 5 / 100).A, 255);
}

TEST_F(EmojiAtlasTest, BuildsEveryDefinitionAndReportsGlyphsItCannotDraw)
{
    std::vector<PictureLook> sprites;
    for (int i = 0; i < 300; ++i) // more than one page
    {
        sprites.push_back(Sprite("Log" + std::to_string(i), "\xF0\x9F\xAA\xB5"));
    }
    // U+E000, a private-use code point without a standard character. It is the entry after Log0 to
    // Log299, hence the index 300 in its message.
    sprites.push_back(Sprite("Private", "\xEE\x80\x80"));
    // The byte FF never occurs in UTF-8, so no code point can be named in the message.
    sprites.push_back(Sprite("Broken", "\xFF"));
    sprites.push_back(Sprite("Log0", "\xF0\x9F\x8D\x8E")); // a second "Log0": the first wins
    const auto problems = renderer->LoadSprites(sprites);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(
        problems[0],
        "sprites.json: /Sprites/300/Glyph: the emoji font has no glyph for U+E000 (sprite \"Private\")");
    EXPECT_EQ(problems[1],
              "sprites.json: /Sprites/301/Glyph: the glyph is not valid UTF-8 (sprite \"Broken\")");
    EmojiAtlas& atlas = renderer->Atlas();
    // The 300 logs and the two glyphs that failed. The second "Log0" is neither counted nor
    // reported.
    EXPECT_EQ(atlas.Count(), 302u);
    EXPECT_EQ(atlas.PageCount(), 2u);
    EXPECT_NE(atlas.Find("Private"), nullptr); // drawn as a visible stand-in
    EXPECT_NE(atlas.Find("Log299")->Page, atlas.Find("Log0")->Page);
}

TEST_F(EmojiAtlasTest, AMissingEmojiFontIsOneProblemAndTheGameStillDraws)
{
    std::string error;
    RendererOptions options;
    options.EmojiFont = (directory / "no-such-font.ttf").string();
    renderer.reset(); // one renderer per window at a time
    auto other = SdlRenderer::Create(*window, options, error);
    ASSERT_NE(other, nullptr) << error;
    const auto problems =
        other->LoadSprites({Sprite("Apple", "\xF0\x9F\x8D\x8E"), Sprite("Log", "\xF0\x9F\xAA\xB5")});
    // Two sprites, one message: the missing font is reported once and not for every glyph that
    // needs it.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("Could not open the emoji font"), std::string::npos);
    EXPECT_TRUE(other->HasSprite("Apple"));
}

} // namespace
} // namespace Hearthly::Platform

namespace Hearthly::Platform
{
namespace
{

TEST(SdlSystemTest, WithoutAUsableDisplayItSaysSoAndPointsToHeadless)
{
    const char* previous = std::getenv("SDL_VIDEODRIVER");
    // Copied, because setenv may make the pointer from getenv invalid. An unset variable becomes
    // an empty text and is unset again below.
    const std::string saved = previous ? previous : "";
    setenv("SDL_VIDEODRIVER", "no-such-display", 1);
    std::string error;
    auto system = SdlSystem::Start({}, error);
    // Put back before the checks, so whatever runs next in this process finds the driver it had.
    if (saved.empty())
    {
        unsetenv("SDL_VIDEODRIVER");
    }
    else
    {
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    }
    EXPECT_EQ(system, nullptr);
    EXPECT_NE(error.find("Could not start the display"), std::string::npos) << error;
    EXPECT_NE(error.find("--headless"), std::string::npos) << error;
}

} // namespace
} // namespace Hearthly::Platform
