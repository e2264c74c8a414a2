/*
 * Tests how the canvas shares pointers between the interface and the board behind it.
 * HandlePointer() returns true when the interface takes an event and false when it is left to the
 * board; the choice is made at the press and holds until the release unless input is switched off.
 * The fixture lays out a bar with a button and a label, plus a separate corner button. Clicks
 * append words to events, so that order and number are checked together.
 */
#include "UI/Widgets/UiCanvas.h"
#include "UI/Widgets/Button.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/Panel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Hearthly::Merge::Ui
{
namespace
{

using Platform::PointerButton;
using Platform::PointerDevice;
using Platform::PointerEvent;
using Platform::PointerPhase;
using Platform::Vector2;
using ::testing::ElementsAre;

// The defaults describe a left mouse button with id -1. Pressed is false only for Up, so a Move
// built here counts as a drag with the button held.
PointerEvent Pointer(PointerPhase phase, Vector2 at, int id = -1, PointerButton button = PointerButton::Left,
                     PointerDevice device = PointerDevice::Mouse)
{
    PointerEvent e;
    e.Phase = phase;
    e.Position = at;
    e.PointerId = id;
    e.Button = button;
    e.Device = device;
    e.Pressed = phase != PointerPhase::Up;
    return e;
}

// A bottom bar with a storage button, a label over the bar, and a button in the corner.
class UiCanvasTest : public ::testing::Test
{
  protected:
    UiCanvasTest()
    {
        bar = &canvas.Add<Panel>("hud.bar");
        // The bar covers y 860 to 960, with the storage button at x 210 to 330 and the label at x
        // 10 to 110; OnStorage and OnCaption are picked from these.
        bar->Place(Anchor::Bottom, {0, 0}, {540, 100});
        storage = &bar->Add<Button>("hud.storage", "Storage");
        storage->Place(Anchor::Center, {0, 0}, {120, 80});
        caption = &bar->Add<Label>("hud.caption", "over the bar");
        caption->Place(Anchor::Left, {10, 0}, {100, 40});
        corner = &canvas.Add<Button>("hud.settings");
        corner->Place(Anchor::TopRight, {-10, 10}, {60, 60});
        storageClicks = storage->Clicked.Subscribe([this] { events.push_back("storage"); });
        cornerClicks = corner->Clicked.Subscribe([this] { events.push_back("settings"); });
        canvas.Update(540, 960);
    }

    bool Send(PointerPhase phase, Vector2 at, int id = -1, PointerButton button = PointerButton::Left)
    {
        return canvas.HandlePointer(Pointer(phase, at, id, button));
    }

    UiCanvas canvas;
    Panel* bar;
    Button* storage;
    Label* caption;
    Button* corner;
    std::vector<std::string> events;
    // Declared after the canvas, so the connections go before the buttons they listen to.
    Platform::ScopedConnection storageClicks;
    Platform::ScopedConnection cornerClicks;

    static constexpr Vector2 OnStorage{270, 910};
    static constexpr Vector2 OnCaption{30, 910};
    static constexpr Vector2 OnBoard{270, 400};
    static constexpr Vector2 OnCorner{500, 40};
};

TEST_F(UiCanvasTest, TopmostPointerBlockingWidgetIsHitAndTheRestIsBoard)
{
    struct Case
    {
        Vector2 at;
        const char* expected; // name, or "" for none
    };
    const Case cases[] = {{OnStorage, "hud.storage"},
                          {OnCaption, "hud.bar"}, // a label lets pointers through to what is under it
                          {OnBoard, ""},
                          {OnCorner, "hud.settings"},
                          {{-50, 2000}, ""}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expected);
        Widget* hit = canvas.WidgetAt(c.at);
        // A null hit becomes an empty string, so that board points fit the same table.
        EXPECT_EQ(hit ? hit->Name() : std::string(), c.expected);
        EXPECT_EQ(canvas.IsOverInterface(c.at), *c.expected != '\0');
    }
    // Hiding the bar hides its child too, at once and without a new layout.
    bar->Visible = false;
    EXPECT_EQ(canvas.WidgetAt(OnStorage), nullptr);
}

TEST_F(UiCanvasTest, APointerTakenByTheInterfaceStaysThereUntilItGoesUp)
{
    EXPECT_TRUE(Send(PointerPhase::Down, OnStorage));
    EXPECT_TRUE(canvas.IsCaptured(-1));
    EXPECT_TRUE(Send(PointerPhase::Move, OnBoard)); // dragged off the button: still the interface's
    EXPECT_TRUE(Send(PointerPhase::Up, OnBoard));
    EXPECT_FALSE(canvas.IsCaptured(-1));
    // The press was taken but released off the button, so it gives no click.
    EXPECT_TRUE(events.empty());

    // A drag that starts on the board stays the board's, even across the interface.
    EXPECT_FALSE(Send(PointerPhase::Down, OnBoard));
    EXPECT_FALSE(Send(PointerPhase::Move, OnStorage));
    EXPECT_FALSE(Send(PointerPhase::Up, OnStorage));
    EXPECT_TRUE(events.empty());
}

TEST_F(UiCanvasTest, FingersAreRoutedEachOnTheirOwn)
{
    EXPECT_TRUE(canvas.HandlePointer(
        Pointer(PointerPhase::Down, OnStorage, 0, PointerButton::Left, PointerDevice::Touch)));
    // The second finger goes to the board while the first still holds the button. Its press and
    // release do not disturb that hold, so finger 0 can still click.
    EXPECT_FALSE(canvas.HandlePointer(
        Pointer(PointerPhase::Down, OnBoard, 1, PointerButton::Left, PointerDevice::Touch)));
    EXPECT_FALSE(canvas.HandlePointer(
        Pointer(PointerPhase::Up, OnBoard, 1, PointerButton::Left, PointerDevice::Touch)));
    EXPECT_TRUE(canvas.HandlePointer(
        Pointer(PointerPhase::Up, OnStorage, 0, PointerButton::Left, PointerDevice::Touch)));
    EXPECT_THAT(events, ElementsAre("storage"));
}

TEST_F(UiCanvasTest, DisabledWidgetsStopPointersButDoNothing)
{
    bar->Enabled = false; // disables the storage button inside
    // If this were false, the press would fall through to the board under the bar.
    EXPECT_TRUE(Send(PointerPhase::Down, OnStorage));
    EXPECT_FALSE(storage->IsPressed());
    EXPECT_TRUE(Send(PointerPhase::Move, OnStorage)); // the whole gesture is swallowed
    EXPECT_TRUE(Send(PointerPhase::Up, OnStorage));
    EXPECT_TRUE(events.empty());
}

TEST_F(UiCanvasTest, HoverRaisesEnteredAndExitedOnTheWidgetUnderThePointer)
{
    // Hover works apart from capture: the press belongs to the board, yet the button under the
    // moving pointer still gets both events.
    auto entered = storage->PointerEntered.Subscribe([this] { events.push_back("enter"); });
    auto exited = storage->PointerExited.Subscribe([this] { events.push_back("exit"); });
    // A board drag carrying an item over the storage button and away again.
    Send(PointerPhase::Down, OnBoard);
    Send(PointerPhase::Move, OnStorage);
    // Still inside the button, 5 units to the right: no second "enter".
    Send(PointerPhase::Move, OnStorage + Vector2{5, 0});
    Send(PointerPhase::Move, OnBoard);
    EXPECT_THAT(events, ElementsAre("enter", "exit"));
}

TEST_F(UiCanvasTest, AWidgetRemovedWhileHoldingAPointerIsForgotten)
{
    // The button is removed from inside its own Clicked event, so the canvas must not touch it
    // once the handlers return. The corner pointer dangles from then on.
    auto removeOnClick = corner->Clicked.Subscribe([this] { canvas.RemoveChild(*corner); });
    EXPECT_TRUE(Send(PointerPhase::Down, OnCorner));
    EXPECT_TRUE(Send(PointerPhase::Up, OnCorner)); // the click deletes the button under the pointer
    EXPECT_EQ(canvas.FindByName("hud.settings"), nullptr);

    EXPECT_TRUE(Send(PointerPhase::Down, OnStorage));
    // Deletes the storage button while pointer -1 holds it. The gesture stays with the interface
    // until Up, which ends the capture.
    bar->ClearChildren();
    EXPECT_TRUE(Send(PointerPhase::Move, OnStorage));
    EXPECT_TRUE(Send(PointerPhase::Up, OnStorage));
    EXPECT_FALSE(canvas.IsCaptured(-1));
}

TEST_F(UiCanvasTest, BlockedInputLetsEverythingThroughAndCancelsHeldPointers)
{
    Send(PointerPhase::Down, OnStorage);
    EXPECT_TRUE(storage->IsPressed());
    // Switching input off ends the held press right away; the Up that follows is not taken and
    // makes no click.
    canvas.SetInputEnabled(false);
    EXPECT_FALSE(storage->IsPressed());
    EXPECT_FALSE(Send(PointerPhase::Up, OnStorage));
    EXPECT_FALSE(Send(PointerPhase::Down, OnCorner));
    EXPECT_TRUE(events.empty());
    canvas.SetInputEnabled(true);
    EXPECT_TRUE(Send(PointerPhase::Down, OnCorner));
}

TEST_F(UiCanvasTest, PressByNameActsLikeATapOrSaysWhyNot)
{
    struct Case
    {
        const char* name;
        std::string expected;
    };
    // Shown, so the refusal below comes from a label not being pressable and not from it being
    // hidden.
    caption->Visible = true;
    corner->Enabled = false;
    const Case cases[] = {
        {"hud.storage", ""},
        {"hud.settings", "\"hud.settings\" is disabled"},
        {"hud.caption", "\"hud.caption\" cannot be pressed"},
        {"hud.missing", "no interface element is named \"hud.missing\""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // An empty string means the press went through. One of the four names can be pressed,
        // hence the single "storage" in events below.
        EXPECT_EQ(canvas.PressByName(c.name), c.expected);
    }
    bar->Visible = false;
    EXPECT_EQ(canvas.PressByName("hud.storage"), "\"hud.storage\" is not shown");
    EXPECT_THAT(events, ElementsAre("storage"));

    // Of two widgets with one name, the one on screen is pressed.
    Button& twin = canvas.Add<Button>("hud.storage");
    auto twinClicks = twin.Clicked.Subscribe([this] { events.push_back("twin"); });
    // The first button of this name sits in the hidden bar, so the search has to go past it
    // instead of answering "is not shown".
    EXPECT_EQ(canvas.PressByName("hud.storage"), "");
    EXPECT_THAT(events, ElementsAre("storage", "twin"));
}

TEST_F(UiCanvasTest, WheelOverTheInterfaceIsKeptFromTheBoard)
{
    Platform::ScrollEvent wheel;
    wheel.Position = OnCaption;
    wheel.Delta = {0, 1};
    // The label lets the wheel through to the bar, which does not scroll but still uses it up.
    EXPECT_TRUE(canvas.HandleScroll(wheel));
    wheel.Position = OnBoard;
    EXPECT_FALSE(canvas.HandleScroll(wheel));
}

} // namespace
} // namespace Hearthly::Merge::Ui
