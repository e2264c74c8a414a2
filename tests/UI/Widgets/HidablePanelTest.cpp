/*
 * Tests two widgets that show and hide over time, a bottom panel that slides and a window that
 * fades. Time comes from a hand-driven tweener, so each test picks the exact moment to look at
 * position, hit testing or visibility. Opening and closing are counted through the widgets'
 * events.
 */
#include "UI/Widgets/HidablePanel.h"
#include "UI/Widgets/Button.h"
#include "UI/Widgets/UiCanvas.h"
#include "UI/Widgets/Window.h"

#include <gtest/gtest.h>

#include <memory>

namespace Hearthly::Merge::Ui
{
namespace
{

using Platform::PointerEvent;
using Platform::PointerPhase;
using Platform::Vector2;

class HidablePanelTest : public ::testing::Test
{
  protected:
    HidablePanelTest()
    {
        panel = &canvas.Add<HidablePanel>("panel.info", tweener, 300);
        action = &panel->Add<Button>("panel.action", "Sell");
        // On the 960-unit screen an open 300-unit panel has its top at 660, which puts this
        // button's centre at (270, 810), the point probed below.
        action->Place(Anchor::Center, {0, 0}, {200, 80});
        opened = panel->Opened().Subscribe([this] { ++opens; });
        closed = panel->Closed().Subscribe([this] { ++closes; });
        Frame(0);
    }

    void Frame(float ms)
    {
        // Tweens first, then layout, or ScreenRect() would lag one frame behind the slide.
        tweener.Update(ms);
        canvas.Update(540, 960);
    }

    // Declared before the canvas and so destroyed after it: a panel that goes down mid-slide still
    // has a tweener to withdraw from.
    Platform::Tweener tweener;
    UiCanvas canvas;
    HidablePanel* panel;
    Button* action;
    int opens = 0;
    int closes = 0;
    Platform::ScopedConnection opened;
    Platform::ScopedConnection closed;
};

TEST_F(HidablePanelTest, StartsHiddenBelowTheScreenAndOutOfReach)
{
    EXPECT_FALSE(panel->IsOpen());
    EXPECT_GE(panel->ScreenRect().Y, 960);
    EXPECT_FALSE(canvas.IsOverInterface({270, 810}));
    // PressByName() returns the reason for a refusal, so a non-empty string means the hidden
    // button was not pressed.
    EXPECT_NE(canvas.PressByName("panel.action"), "");
}

TEST_F(HidablePanelTest, ShowSlidesUpOverItsTimeAndHideSlidesBack)
{
    panel->Show();
    panel->Show(); // already shown: nothing
    EXPECT_EQ(opens, 1);
    EXPECT_TRUE(panel->IsOpen());
    Frame(500);
    EXPECT_GT(panel->ScreenRect().Y, 660);
    EXPECT_LT(panel->ScreenRect().Y, 960);
    Frame(500);
    EXPECT_FLOAT_EQ(panel->ScreenRect().Y, 660);
    EXPECT_TRUE(canvas.IsOverInterface({270, 810}));
    EXPECT_EQ(canvas.PressByName("panel.action"), "");

    panel->Hide();
    // A second hide, like the second show, raises no event.
    panel->Hide();
    EXPECT_EQ(closes, 1);
    Frame(1000);
    EXPECT_FALSE(panel->Visible);
    EXPECT_FALSE(canvas.IsOverInterface({270, 810}));
}

TEST_F(HidablePanelTest, HidingHalfwayTurnsBackFromWhereItIs)
{
    panel->Show();
    Frame(300);
    const float halfway = panel->ScreenRect().Y;
    panel->Hide();
    Frame(16);
    EXPECT_GT(panel->ScreenRect().Y, halfway);
    // Starting back from the fully open place would give a smaller Y than halfway, and jumping to
    // the closed one a larger Y than this bound.
    EXPECT_LT(panel->ScreenRect().Y, halfway + 20);
    panel->Show();
    Frame(1000);
    EXPECT_TRUE(panel->Visible); // the old slide's end does not hide it
    EXPECT_FLOAT_EQ(panel->ScreenRect().Y, 660);
}

TEST_F(HidablePanelTest, APanelDestroyedMidSlideLeavesNoTweenBehind)
{
    panel->Show();
    Frame(100);
    // Frees the panel, so neither panel nor action may be used from here on.
    canvas.RemoveChild(*panel);
    EXPECT_EQ(tweener.ActiveCount(), 0u);
    Frame(1000); // nothing writes into the freed panel
}

TEST(WindowTest, FadesInBlocksTheBoardAndFadesOut)
{
    Platform::Tweener tweener;
    UiCanvas canvas;
    Window& window = canvas.Add<Window>("window.levelup", tweener);
    window.HideOnBackdropTap = true;
    int opens = 0;
    int closes = 0;
    auto o = window.Opened().Subscribe([&] { ++opens; });
    auto c = window.Closed().Subscribe([&] { ++closes; });
    canvas.Update(540, 960);
    EXPECT_FALSE(canvas.IsOverInterface({10, 10}));

    window.Show();
    // Half of the 250 ms fade, hence an alpha of 0.5.
    tweener.Update(125);
    EXPECT_FLOAT_EQ(window.Alpha, 0.5f);
    tweener.Update(125);
    canvas.Update(540, 960);
    EXPECT_TRUE(canvas.IsOverInterface({10, 10})); // the backdrop covers the board
    EXPECT_EQ(canvas.WidgetAt({270, 480}), &window.Content());

    PointerEvent tap;
    tap.Phase = PointerPhase::Down;
    tap.Position = {270, 480}; // on the content: does not close
    canvas.HandlePointer(tap);
    tap.Phase = PointerPhase::Up;
    canvas.HandlePointer(tap);
    EXPECT_TRUE(window.IsOpen());
    tap.Phase = PointerPhase::Down;
    tap.Position = {10, 10}; // on the backdrop
    canvas.HandlePointer(tap);
    tap.Phase = PointerPhase::Up;
    canvas.HandlePointer(tap);
    // Closed as soon as the tap is released, before any fade time has passed; Visible is checked
    // once another 250 ms have run.
    EXPECT_FALSE(window.IsOpen());
    tweener.Update(250);
    EXPECT_FALSE(window.Visible);
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(closes, 1);
}

} // namespace
} // namespace Hearthly::Merge::Ui
