/*
 * Checks a button alone on a canvas, sending pointer events to the canvas and counting clicks or
 * reading the recorded draw calls. The gesture cases share one parameterised body; two further
 * tests cover the pressed look and the disabled look.
 */
#include "UI/Widgets/Button.h"
#include "UI/Widgets/UiCanvas.h"

#include "Platform/NullRenderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Hearthly::Merge::Ui
{
namespace
{

using Platform::PointerButton;
using Platform::PointerEvent;
using Platform::PointerPhase;
using Platform::Vector2;

constexpr Vector2 Inside{100, 100};
// Still on the 540 by 960 canvas but clear of the button, which spans 50 to 150 both ways; Inside
// is its centre.
constexpr Vector2 Outside{400, 600};

struct Step
{
    PointerPhase Phase;
    Vector2 At;
};

struct ClickCase
{
    const char* Name;
    std::vector<Step> Steps;
    PointerButton Button;
    int Clicks;
};

class ButtonClickTest : public ::testing::TestWithParam<ClickCase>
{
};

TEST_P(ButtonClickTest, ClicksOnlyOnAPrimaryReleaseOverTheButton)
{
    const ClickCase& c = GetParam();
    UiCanvas canvas;
    Button& button = canvas.Add<Button>("b", "OK");
    button.Place(Anchor::TopLeft, {50, 50}, {100, 100});
    int clicks = 0;
    auto connection = button.Clicked.Subscribe([&] { ++clicks; });
    canvas.Update(540, 960);
    for (const Step& step : c.Steps)
    {
        PointerEvent e;
        e.Phase = step.Phase;
        e.Position = step.At;
        e.Button = c.Button;
        // The right mouse button has its own pointer id here, -2, while the left uses -1.
        e.PointerId = c.Button == PointerButton::Right ? -2 : -1;
        canvas.HandlePointer(e);
    }
    EXPECT_EQ(clicks, c.Clicks);
    // Checked after each gesture, a cancel included: none may leave the button stuck down.
    EXPECT_FALSE(button.IsPressed());
}

// A click needs both the press and the release on the button; what happens between does not
// matter, so SlideOffAndBack counts 1 and SlideOff 0. Cancelled ends over the button and still
// counts 0. The lambda turns Name into the test's suffix, which has to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Gestures, ButtonClickTest,
    ::testing::Values(
        ClickCase{"Tap", {{PointerPhase::Down, Inside}, {PointerPhase::Up, Inside}}, PointerButton::Left, 1},
        ClickCase{"SlideOff",
                  {{PointerPhase::Down, Inside}, {PointerPhase::Move, Outside}, {PointerPhase::Up, Outside}},
                  PointerButton::Left,
                  0},
        ClickCase{"SlideOffAndBack",
                  {{PointerPhase::Down, Inside},
                   {PointerPhase::Move, Outside},
                   {PointerPhase::Move, Inside},
                   {PointerPhase::Up, Inside}},
                  PointerButton::Left,
                  1},
        ClickCase{"StartedElsewhere",
                  {{PointerPhase::Down, Outside}, {PointerPhase::Up, Inside}},
                  PointerButton::Left,
                  0},
        ClickCase{"RightButton",
                  {{PointerPhase::Down, Inside}, {PointerPhase::Up, Inside}},
                  PointerButton::Right,
                  0},
        ClickCase{"Cancelled",
                  {{PointerPhase::Down, Inside}, {PointerPhase::Cancel, Inside}},
                  PointerButton::Left,
                  0}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(ButtonTest, ShowsItsPressedStateWhileHeldOverIt)
{
    UiCanvas canvas;
    Button& button = canvas.Add<Button>("b", "OK");
    button.Place(Anchor::TopLeft, {50, 50}, {100, 100});
    canvas.Update(540, 960);
    Platform::NullRenderer renderer;

    PointerEvent e;
    e.Phase = PointerPhase::Down;
    e.Position = Inside;
    canvas.HandlePointer(e);
    EXPECT_TRUE(button.IsPressed());
    canvas.Render(renderer);
    auto fills = renderer.CallsOf(Platform::NullRenderer::CallKind::FillRect);
    // Stops the test before fills[0] could be read from an empty list.
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].Colour, button.PressedColour);
    EXPECT_LT(fills[0].Rect.W, 100); // sunk a little

    e.Phase = PointerPhase::Move;
    e.Position = Outside;
    // No release has come yet: leaving the button is enough to lift it.
    canvas.HandlePointer(e);
    EXPECT_FALSE(button.IsPressed());
    // Clears the first render's calls, otherwise index 0 would still be the pressed fill.
    renderer.BeginFrame();
    canvas.Render(renderer);
    EXPECT_EQ(renderer.CallsOf(Platform::NullRenderer::CallKind::FillRect)[0].Colour, button.Normal);
}

TEST(ButtonTest, DrawsIconBesideTheTextAndGreysOutWhenDisabled)
{
    UiCanvas canvas;
    Button& button = canvas.Add<Button>("b", "Sell");
    button.Icon = "Coin";
    button.Place(Anchor::TopLeft, {0, 0}, {200, 60});
    button.Enabled = false;
    Platform::NullRenderer renderer;
    canvas.Render(renderer);
    const auto sprites = renderer.SpriteCalls("Coin");
    const auto texts = renderer.TextCalls("Sell");
    ASSERT_EQ(sprites.size(), 1u);
    ASSERT_EQ(texts.size(), 1u);
    // The icon ends where the text begins or earlier, with 0.01 allowed for float rounding.
    EXPECT_LE(sprites[0].Rect.Right(), texts[0].Rect.X + 0.01f);
    EXPECT_EQ(renderer.CallsOf(Platform::NullRenderer::CallKind::FillRect)[0].Colour, button.DisabledColour);
    EXPECT_FALSE(button.Press());
}

} // namespace
} // namespace Hearthly::Merge::Ui
