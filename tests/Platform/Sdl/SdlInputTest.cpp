/*
 * Feeds hand-built SDL events to one SdlInput and checks the game's own events that come out of
 * Translate. Translate returns false for an event it drops; otherwise it fills a variant holding a
 * pointer, scroll, key or window event. The sizes set by the fixture make one window point two
 * pixels, so mouse positions and deltas come out doubled. SdlInput remembers held buttons and
 * finger ids between calls, so the order of events inside a test matters.
 */
#include "Platform/Sdl/SdlInput.h"

#include <gtest/gtest.h>

#include <variant>

namespace Hearthly::Platform
{
namespace
{

// Translation only: SDL events are built by hand, no window needed. The window is
// 540 x 960 points drawn at 1080 x 1920 pixels, as on a high-DPI phone.
class SdlInputTest : public ::testing::Test
{
  protected:
    SdlInputTest() { input.SetSizes(540, 960, 1080, 1920); }

    // Falls back to an empty PointerEvent, because std::get on the wrong alternative would throw
    // and hide the checks that follow.
    PointerEvent Pointer(const SDL_Event& e)
    {
        InputEvent out;
        EXPECT_TRUE(input.Translate(e, out));
        EXPECT_TRUE(std::holds_alternative<PointerEvent>(out));
        return std::holds_alternative<PointerEvent>(out) ? std::get<PointerEvent>(out) : PointerEvent{};
    }

    // The default of 0 for which stands for a real mouse; the drop test passes SDL_TOUCH_MOUSEID
    // instead.
    static SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0)
    {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        e.button.which = which;
        return e;
    }

    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y)
    {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 7;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        e.tfinger.dx = 0.01f;
        return e;
    }

    // There is no window to ask for its size, so the constructor above supplies it. gtest builds a
    // new fixture for each test, so no button or finger is held at the start.
    SdlInput input{nullptr};
};

TEST_F(SdlInputTest, MouseButtonsBecomePointersInRendererPixels)
{
    struct Case
    {
        // Mouse ids are negative so that they cannot meet finger ids, which count up from 0.
        Uint8 sdlButton;
        PointerButton button;
        int id;
    };
    for (const Case c :
         {Case{SDL_BUTTON_LEFT, PointerButton::Left, -1}, Case{SDL_BUTTON_RIGHT, PointerButton::Right, -2},
          Case{SDL_BUTTON_MIDDLE, PointerButton::Middle, -3}})
    {
        SCOPED_TRACE(c.id);
        const PointerEvent down = Pointer(MouseButton(SDL_MOUSEBUTTONDOWN, c.sdlButton, 100, 200));
        EXPECT_EQ(down.Phase, PointerPhase::Down);
        EXPECT_EQ(down.Device, PointerDevice::Mouse);
        EXPECT_EQ(down.Button, c.button);
        EXPECT_EQ(down.PointerId, c.id);
        EXPECT_TRUE(down.Pressed);
        EXPECT_EQ(down.Position, (Vector2{200, 400}));
        // SDL button events carry no relative motion, so the delta has to come from the last
        // position: 110 - 100 = 10 points, or 20 pixels.
        const PointerEvent up = Pointer(MouseButton(SDL_MOUSEBUTTONUP, c.sdlButton, 110, 200));
        EXPECT_EQ(up.Phase, PointerPhase::Up);
        EXPECT_FALSE(up.Pressed);
        EXPECT_EQ(up.Delta, (Vector2{20, 0}));
    }
}

TEST_F(SdlInputTest, MouseMotionCarriesTheHeldButton)
{
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 10;
    motion.motion.y = 20;
    motion.motion.xrel = 3;
    motion.motion.yrel = -4;
    PointerEvent hover = Pointer(motion);
    EXPECT_EQ(hover.Phase, PointerPhase::Move);
    EXPECT_FALSE(hover.Pressed);
    // With no button held, the pointer has the same id as the left button.
    EXPECT_EQ(hover.PointerId, -1);
    EXPECT_EQ(hover.Delta, (Vector2{6, -8}));

    // The press must pass through Translate first. The motion event's own button mask stays 0, so
    // the drag can learn of the right button from that earlier press alone.
    Pointer(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 20));
    PointerEvent drag = Pointer(motion);
    EXPECT_TRUE(drag.Pressed);
    EXPECT_EQ(drag.PointerId, -2);
    EXPECT_EQ(drag.Button, PointerButton::Right);
}

TEST_F(SdlInputTest, MouseEventsMadeUpFromTouchesAreDropped)
{
    InputEvent out;
    // SDL can send a mouse event for a touch as well as the finger event; accepting both would
    // turn one tap into two.
    EXPECT_FALSE(
        input.Translate(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1, SDL_TOUCH_MOUSEID), out));
    SDL_Event other{};
    other.type = SDL_USEREVENT;
    EXPECT_FALSE(input.Translate(other, out));
}

TEST_F(SdlInputTest, FingersGetSmallIdsAndNormalisedPositionsBecomePixels)
{
    const PointerEvent first = Pointer(Finger(SDL_FINGERDOWN, 9001, 0.5f, 0.25f));
    EXPECT_EQ(first.Device, PointerDevice::Touch);
    EXPECT_EQ(first.PointerId, 0);
    // 0.5 of 1080 pixels and 0.25 of 1920.
    EXPECT_EQ(first.Position, (Vector2{540, 480}));
    // The helper's dx of 0.01 is a share of the width: 0.01 * 1080 = 10.8.
    EXPECT_FLOAT_EQ(first.Delta.x, 10.8f);
    const PointerEvent second = Pointer(Finger(SDL_FINGERDOWN, 42, 0.1f, 0.1f));
    EXPECT_EQ(second.PointerId, 1);
    EXPECT_EQ(input.FingersDown(), 2);

    const PointerEvent moved = Pointer(Finger(SDL_FINGERMOTION, 9001, 0.6f, 0.25f));
    EXPECT_EQ(moved.PointerId, 0);
    EXPECT_EQ(moved.Phase, PointerPhase::Move);
    // The lift still reports id 0 and frees it afterwards.
    const PointerEvent lifted = Pointer(Finger(SDL_FINGERUP, 9001, 0.6f, 0.25f));
    EXPECT_EQ(lifted.Phase, PointerPhase::Up);
    EXPECT_FALSE(lifted.Pressed);
    // The freed id goes to the next finger; the second finger keeps its own.
    EXPECT_EQ(Pointer(Finger(SDL_FINGERDOWN, 77, 0.3f, 0.3f)).PointerId, 0);
    EXPECT_EQ(Pointer(Finger(SDL_FINGERMOTION, 42, 0.2f, 0.1f)).PointerId, 1);

    // A finger that was down before the game started is ignored until it touches again.
    InputEvent out;
    EXPECT_FALSE(input.Translate(Finger(SDL_FINGERMOTION, 555, 0.2f, 0.2f), out));
    EXPECT_FALSE(input.Translate(Finger(SDL_FINGERUP, 555, 0.2f, 0.2f), out));
}

TEST_F(SdlInputTest, WheelKeysAndWindowEvents)
{
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = 1.5f;
    // A flipped wheel has its sign turned round, so 1.5 becomes -1.5. The whole-number y field
    // stays 0, which shows that preciseY is read.
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    wheel.wheel.mouseX = 50;
    wheel.wheel.mouseY = 60;
    InputEvent out;
    ASSERT_TRUE(input.Translate(wheel, out));
    const auto& scroll = std::get<ScrollEvent>(out);
    EXPECT_FLOAT_EQ(scroll.Delta.y, -1.5f);
    EXPECT_EQ(scroll.Position, (Vector2{100, 120}));

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_p;
    // The modifiers are read from SDL's global state, as the event's own mod field is 0 here. That
    // state outlives the test, hence the reset below.
    SDL_SetModState(KMOD_LSHIFT);
    ASSERT_TRUE(input.Translate(key, out));
    EXPECT_EQ(std::get<KeyEvent>(out).KeyCode, Key::P);
    EXPECT_TRUE(std::get<KeyEvent>(out).Down);
    EXPECT_EQ(std::get<KeyEvent>(out).Modifiers & LeftShiftHeld, LeftShiftHeld);
    SDL_SetModState(KMOD_NONE);
    key.key.keysym.sym = SDLK_F5;
    ASSERT_TRUE(input.Translate(key, out));
    EXPECT_EQ(std::get<KeyEvent>(out).KeyCode, Key::F5);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_TRUE(input.Translate(quit, out));
    EXPECT_EQ(std::get<WindowEvent>(out).Kind, WindowEventKind::Quit);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    ASSERT_TRUE(input.Translate(focus, out));
    EXPECT_EQ(std::get<WindowEvent>(out).Kind, WindowEventKind::FocusGained);
}

} // namespace
} // namespace Hearthly::Platform
