/*
 * Checks how widgets get their place on screen and what is then drawn or hit. Places are given in
 * units of a 540 x 960 reference screen; updating the canvas with an output size sets the scale
 * and lays the tree out, and drawing hands pixel values to a recording renderer. The tests change
 * a widget, update or draw, and compare rectangles or recorded calls. Hidden subtrees get their
 * layout only once they show.
 */
#include "UI/Widgets/Label.h"
#include "UI/Widgets/Panel.h"
#include "UI/Widgets/ProgressBar.h"
#include "UI/Widgets/UiCanvas.h"

#include "Platform/NullRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace Hearthly::Merge::Ui
{
namespace
{

using Platform::NullRenderer;
using Platform::RectF;
using Platform::Vector2;

// Compares each part on its own, so a failure tells which of the four is off.
void ExpectRect(const RectF& actual, const RectF& expected)
{
    EXPECT_FLOAT_EQ(actual.X, expected.X);
    EXPECT_FLOAT_EQ(actual.Y, expected.Y);
    EXPECT_FLOAT_EQ(actual.W, expected.W);
    EXPECT_FLOAT_EQ(actual.H, expected.H);
}

TEST(WidgetLayoutTest, CanvasFitsTheReferenceScreenIntoTheOutput)
{
    struct Case
    {
        int w, h;
        float scale;
    };
    // The scale is the smaller of width / 540 and height / 960. 1080 x 960 gives 2 and 1, so 1;
    // 270 x 960 gives 0.5 and 1, so 0.5. The screen rectangle still covers the whole output.
    for (const Case c : {Case{540, 960, 1}, Case{1080, 1920, 2}, Case{1080, 960, 1}, Case{270, 960, 0.5f}})
    {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        UiCanvas canvas;
        canvas.Update(c.w, c.h);
        EXPECT_FLOAT_EQ(canvas.UiScale(), c.scale);
        ExpectRect(canvas.ScreenRect(), {0, 0, float(c.w), float(c.h)});
    }
}

TEST(WidgetLayoutTest, PlacedWidgetsKeepTheirCornerAndScaleWithTheWindow)
{
    struct Case
    {
        Anchor anchor;
        Vector2 position;
        RectF atScale1; // parent 540 x 960
        RectF atScale2; // parent 1080 x 1920
    };
    // An anchor ties a point of the widget to the same point of its parent, and the position is
    // added with y pointing down. Center gives (540 - 100) / 2 = 220 and (960 - 50) / 2 = 455;
    // BottomRight with -10 gives 540 - 100 - 10 = 430. At scale 2 positions, offsets and sizes all
    // double.
    const Case cases[] = {
        {Anchor::TopLeft, {10, 20}, {10, 20, 100, 50}, {20, 40, 200, 100}},
        {Anchor::Top, {0, 10}, {220, 10, 100, 50}, {440, 20, 200, 100}},
        {Anchor::Center, {0, 0}, {220, 455, 100, 50}, {440, 910, 200, 100}},
        {Anchor::BottomRight, {-10, -10}, {430, 900, 100, 50}, {860, 1800, 200, 100}},
        {Anchor::Bottom, {0, -20}, {220, 890, 100, 50}, {440, 1780, 200, 100}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        UiCanvas canvas;
        Widget& w = canvas.Add<Widget>("w");
        w.Place(c.anchor, c.position, {100, 50});
        canvas.Update(540, 960);
        ExpectRect(w.ScreenRect(), c.atScale1);
        // The same canvas is resized, so a place kept from the first layout would fail here.
        canvas.Update(1080, 1920);
        ExpectRect(w.ScreenRect(), c.atScale2);
    }
}

TEST(WidgetLayoutTest, ChildrenFollowTheirParentWithStretchTranslationAndScale)
{
    UiCanvas canvas;
    Panel& bar = canvas.Add<Panel>("bar");
    bar.Place(Anchor::Bottom, {0, 0}, {540, 100});
    Widget& inner = bar.Add<Widget>("inner");
    // The margins run left, top, right, bottom. The bar covers y 860 to 960, so the child starts
    // at 880 and is 540 - 40 = 500 wide and 100 - 60 = 40 high.
    inner.Stretch(10, 20, 30, 40);
    canvas.Update(540, 960);
    ExpectRect(inner.ScreenRect(), {10, 880, 500, 40});

    bar.Translation = {0, 50}; // sliding the parent moves the child with it
    inner.Scale = 0.5f;        // about its own centre
    // The slide takes the child to y 930 with its centre at (260, 950). Half size about that
    // centre is 250 x 20 at (135, 940).
    canvas.Update(540, 960);
    ExpectRect(inner.ScreenRect(), {135, 940, 250, 20});
}

TEST(WidgetLayoutTest, FindByNameSearchesTheWholeTreeAndChecksTheType)
{
    UiCanvas canvas;
    Panel& hud = canvas.Add<Panel>("hud");
    Label& coins = hud.Add<Panel>("hud.bar").Add<Label>("hud.coins", "12");
    EXPECT_EQ(canvas.FindByName("hud.coins"), &coins);
    EXPECT_EQ(canvas.FindByName<Label>("hud.coins"), &coins);
    // A widget with the right name but another type counts as not found.
    EXPECT_EQ(canvas.FindByName<Panel>("hud.coins"), nullptr);
    EXPECT_EQ(canvas.FindByName("nothing"), nullptr);
    EXPECT_EQ(canvas.FindByName("hud"), &hud);

    // Takes out the bar with the label inside it. The caller now owns both, so the label still
    // exists but the canvas no longer reaches it.
    auto detached = hud.RemoveChild(*hud.Children().front());
    EXPECT_EQ(canvas.FindByName("hud.coins"), nullptr);
    EXPECT_EQ(detached->Parent(), nullptr);
}

TEST(WidgetLayoutTest, DrawingFollowsVisibilityAlphaAndScale)
{
    NullRenderer renderer(1080, 1920);
    UiCanvas canvas;
    Panel& panel = canvas.Add<Panel>("panel");
    panel.Place(Anchor::TopLeft, {0, 0}, {200, 100});
    panel.Alpha = 0.5f;
    Label& label = panel.Add<Label>("label", "A long text that wraps");
    label.FontSize = 20;
    label.Wrap = true;
    canvas.Add<Label>("hidden", "never").Visible = false;

    // No update is needed first: rendering also lays the tree out, here at scale 2 for the 1080 x
    // 1920 output.
    canvas.Render(renderer);
    const auto texts = renderer.CallsOf(NullRenderer::CallKind::DrawText);
    // One text only, because the hidden label is not drawn.
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].Name, "A long text that wraps");
    EXPECT_FLOAT_EQ(texts[0].Text.Size, 40);       // reference size times the window's scale
    EXPECT_FLOAT_EQ(texts[0].Text.WrapWidth, 400); // wraps at its own width
    EXPECT_EQ(texts[0].Colour.A, 128);             // the parent's alpha reaches the child
    const auto fills = renderer.CallsOf(NullRenderer::CallKind::FillRect);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_FLOAT_EQ(fills[0].CornerRadius, 32);
}

TEST(WidgetLayoutTest, ProgressBarFillIsClampedToTheBar)
{
    struct Case
    {
        float value;
        float width;
    };
    // Values outside 0 to 1 are clamped, so 1.7 fills all 200 pixels and -3 none. Not-a-number
    // counts as empty instead of spreading into the rectangle.
    const Case cases[] = {{0.25f, 50}, {0, 0},  {1, 200},
                          {1.7f, 200}, {-3, 0}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        UiCanvas canvas;
        ProgressBar& bar = canvas.Add<ProgressBar>("xp");
        bar.Place(Anchor::TopLeft, {10, 10}, {200, 20});
        bar.Value = c.value;
        NullRenderer renderer;
        canvas.Render(renderer);
        EXPECT_FLOAT_EQ(bar.FillRect().W, c.width);
        // An empty fill is not drawn at all, which leaves just the bar's background.
        EXPECT_EQ(renderer.CallsOf(NullRenderer::CallKind::FillRect).size(), c.width > 0 ? 2u : 1u);
    }
}

TEST(WidgetLayoutTest, LabelMeasuresWrappedTextInPixels)
{
    NullRenderer renderer;
    UiCanvas canvas;
    Label& label = canvas.Add<Label>("l", "aaaa bbbb cccc");
    label.Place(Anchor::TopLeft, {0, 0}, {100, 50});
    label.FontSize = 20; // 10 px per character in the recording renderer
    // The label needs its layout first, because wrapping measures against the laid out width.
    canvas.Update(540, 960);
    EXPECT_FLOAT_EQ(label.Measure(renderer).W, 140);
    label.Wrap = true;
    const auto size = label.Measure(renderer);
    // A 100 pixel line holds ten characters: "aaaa bbbb" takes nine, so 90, and "cccc" goes to a
    // second line. The width is that of the longest line, not of the box.
    EXPECT_FLOAT_EQ(size.W, 90);
    EXPECT_FLOAT_EQ(size.H, 2 * 20 * NullRenderer::LineHeight);
}

// Counts how often its children are laid out.
class CountingWidget : public Widget
{
public:
    int Layouts = 0;

protected:
    void LayoutChildren() override
    {
        ++Layouts;
        // The base call has to stay, or the children would get no layout and the counts below them
        // would stop.
        Widget::LayoutChildren();
    }
};

TEST(WidgetLayoutTest, AHiddenSubtreeIsLaidOutWhenItShowsNotEveryFrame)
{
    UiCanvas canvas;
    auto& window = canvas.Add<CountingWidget>();
    auto& inner = window.Add<CountingWidget>();
    auto& leaf = inner.Add<Widget>();
    leaf.Place(Anchor::TopLeft, {10, 20}, {100, 50});
    window.Visible = false;
    NullRenderer renderer;
    for (int frame = 0; frame < 3; ++frame)
    {
        canvas.Update(1080, 1920);
        canvas.Draw(renderer);
    }
    // Three frames with the window hidden cost no layout at either level.
    EXPECT_EQ(window.Layouts, 0);
    EXPECT_EQ(inner.Layouts, 0);

    // Shown between a layout and the draw: drawn where the current layout puts it.
    window.Visible = true;
    // Drawing catches up on the skipped layout by itself, once per widget, with the scale of the
    // last update: 2, hence (20, 40) and 200 x 100.
    canvas.Draw(renderer);
    EXPECT_EQ(window.Layouts, 1);
    EXPECT_EQ(inner.Layouts, 1);
    ExpectRect(leaf.ScreenRect(), {20, 40, 200, 100});
    canvas.Update(540, 960);
    ExpectRect(leaf.ScreenRect(), {10, 20, 100, 50});

    // Shown again and hit before any draw: the pointer finds it where it stands.
    window.Visible = false;
    // Updated while hidden, so the leaf keeps its old rectangle, x 10 to 110 and y 20 to 70, until
    // something asks for it.
    canvas.Update(1080, 1920);
    window.Visible = true;
    leaf.BlocksPointer = true;
    // The point lies outside that old rectangle but inside the current one, x 20 to 220 and y 40
    // to 140, so the hit test has to lay the window out before it looks.
    EXPECT_EQ(canvas.WidgetAt({150, 120}), &leaf) << "outside where the last 540x960 layout put it";
}

} // namespace
} // namespace Hearthly::Merge::Ui
