/*
 * Checks that the board's ground is painted into a cached layer, copied from there on later
 * frames, and painted again when something it shows has changed. A fake renderer keeps two call
 * recorders, one for the layer and one for the frame, and passes each drawing call to whichever is
 * current. The fixture puts ground tiles under a small board and has a helper that runs one frame.
 * The tests then read the recorders and the counters of layers drawn and copied.
 */
#include "GameController/ItemViewPool.h"
#include "GameController/SpritesConfigAggregator.h"
#include "GameController/WorldRenderer.h"
#include "Platform/NullRenderer.h"
#include "Platform/OrthoCamera.h"
#include "Platform/Tween/Tweener.h"

#include "Support/GameModelFixture.h"

#include <gtest/gtest.h>

namespace Hearthly::Merge
{
namespace
{

using Platform::NullRenderer;

// A renderer with cached layers: it records what is drawn into a layer apart from the frame.
class LayeredRenderer final : public Platform::IRenderer
{
public:
    void BeginFrame() override { Frame.BeginFrame(); }
    void EndFrame() override { Frame.EndFrame(); }
    void Clear(Platform::Color colour) override { Target().Clear(colour); }
    void FillRect(const Platform::RectF& rect, Platform::Color colour, float radius) override
    {
        Target().FillRect(rect, colour, radius);
    }
    void DrawRect(const Platform::RectF& rect, Platform::Color colour, float thickness, float radius) override
    {
        Target().DrawRect(rect, colour, thickness, radius);
    }
    void DrawLine(float x1, float y1, float x2, float y2, Platform::Color colour, float thickness) override
    {
        Target().DrawLine(x1, y1, x2, y2, colour, thickness);
    }
    void DrawSprite(std::string_view name, const Platform::RectF& dest, const Platform::SpriteStyle& style) override
    {
        Target().DrawSprite(name, dest, style);
    }
    bool HasSprite(std::string_view) const override { return true; }
    void DrawText(std::string_view text, const Platform::RectF& box, const Platform::TextStyle& style) override
    {
        Target().DrawText(text, box, style);
    }
    Platform::TextSize MeasureText(std::string_view text, const Platform::TextStyle& style) override
    {
        return Frame.MeasureText(text, style);
    }
    void PushClip(const Platform::RectF& rect) override { Target().PushClip(rect); }
    void PopClip() override { Target().PopClip(); }
    int OutputWidth() const override { return 540; }
    int OutputHeight() const override { return 960; }
    float DpiScale() const override { return 1; }
    std::string SaveScreenshot(const std::string&) override { return {}; }

    bool BeginLayer(int layer) override
    {
        InLayer = true;
        // The calls of the previous picture are dropped, so Layer describes the latest picture and
        // its counts do not add up over repaints.
        Layer.ClearCalls();
        ++LayersDrawn;
        Drawn = layer;
        return true;
    }
    void EndLayer() override { InLayer = false; }
    bool DrawLayer(int layer) override
    {
        // A copy succeeds for the layer begun last. Drawn starts at -1, so before the first
        // BeginLayer a request for layer 0 or above returns false, which tells the caller there is
        // no picture to copy.
        if (layer != Drawn)
        {
            return false;
        }
        ++LayersCopied;
        return true;
    }

    // The switch depends on BeginLayer and EndLayer being paired: without EndLayer the rest of the
    // frame would be recorded in Layer, and GroundInFrame would miss it.
    NullRenderer& Target() { return InLayer ? Layer : Frame; }

    NullRenderer Frame;
    NullRenderer Layer;
    bool InLayer = false;
    int Drawn = -1;
    int LayersDrawn = 0;
    int LayersCopied = 0;
};

class WorldRendererLayerTest : public ::testing::Test
{
protected:
    WorldRendererLayerTest()
    {
        World.AddCells(3, 2);
        for (const auto& cell : World.Board.Cells())
        {
            // One tile per cell: 3 x 2 = 6, the ground count the tests expect.
            World.TileMap.SetTile("level", cell->Position(), "Ground");
        }
        World.TileMap.AddLayer("clouds");
        World.TileMap.AddLayer("selection");
        Camera.SetPosition({1.5f, 1.0f, 0});
    }

    void Frame()
    {
        Renderer.BeginFrame();
        Board.Draw();
    }

    size_t GroundInFrame() { return Renderer.Frame.SpriteCalls("Ground").size(); }

    Testing::GameModelWorld World;
    SpritesConfigAggregator Sprites{World.Pack().Game, World.Pack().Chests, World.Pack().RemoveTypes};
    Platform::Tweener Tweens;
    ItemViewPool Views{Sprites, World.Pack().Game, Tweens};
    LayeredRenderer Renderer;
    Platform::OrthoCamera Camera{540, 960, 5.0f};
    // Built from the members above. Members are initialised in declaration order and destroyed in
    // reverse, so this one has to stay below what it refers to.
    WorldRenderer Board{Renderer, Camera, World.TileMap, World.Board, Views};
};

TEST_F(WorldRendererLayerTest, GroundIsDrawnOnceIntoItsLayerThenCopied)
{
    Frame();
    EXPECT_EQ(Renderer.LayersDrawn, 1);
    EXPECT_EQ(Renderer.Layer.SpriteCalls("Ground").size(), 6u);
    EXPECT_EQ(GroundInFrame(), 0u);
    for (int i = 0; i < 5; ++i)
    {
        Frame();
    }
    EXPECT_EQ(Renderer.LayersDrawn, 1) << "an unchanged ground is not drawn again";
    // One frame before the loop and five in it: the frame that paints the layer copies it too, so
    // 6 copies go with 1 painting.
    EXPECT_EQ(Renderer.LayersCopied, 6);
    EXPECT_EQ(GroundInFrame(), 0u);
    // The last frame painted no ground, yet the count is still 6, so it has to survive from the
    // frame that did.
    EXPECT_EQ(Board.DrawnCells(), 6u) << "the count is the picture's";
}

TEST_F(WorldRendererLayerTest, CameraBoardAndLocksRedrawTheGround)
{
    Frame();
    Camera.SetPosition({1.0f, 1.0f, 0});
    Frame();
    EXPECT_EQ(Renderer.LayersDrawn, 2) << "the camera moved";

    World.CellAt({2, 0, 0})->Lock();
    Frame();
    EXPECT_EQ(Renderer.LayersDrawn, 3) << "a cell was locked";
    // Layer was cleared when this repaint began, so the single FillRect belongs to the one locked
    // cell and not to earlier pictures.
    EXPECT_EQ(Renderer.Layer.CallsOf(NullRenderer::CallKind::FillRect).size(), 1u) << "its shade is in the picture";

    Camera.SetOrthographicSize(4.0f);
    Frame();
    EXPECT_EQ(Renderer.LayersDrawn, 4) << "the camera zoomed";
    // Nothing changed since the zoom, so the count stays at 4: a change costs one repaint, not one
    // per frame.
    Frame();
    EXPECT_EQ(Renderer.LayersDrawn, 4);
}

} // namespace
} // namespace Hearthly::Merge
