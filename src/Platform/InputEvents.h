#pragma once

#include "Platform/Vector.h"

#include <cstdint>
#include <variant>

namespace Hearthly::Platform
{

// Backend-neutral input, in output pixels (x to the right, y downward from the top),
// the same space the renderer draws in.

enum class PointerPhase
{
    Down,
    Move,
    Up,
    // The pointer was lost (window closed under it, touch cancelled): treat as an up without a click.
    Cancel,
};

enum class PointerDevice
{
    Mouse,
    Touch,
};

enum class PointerButton
{
    None,
    Left,
    Right,
    Middle,
};

// Pointer ids: the mouse buttons are -1 (left), -2 (right) and -3 (middle); a mouse moving
// with no button held is -1 with Pressed false. Fingers count from 0 in the order they
// touch down, and a lifted finger's id is given to the next finger down.
struct PointerEvent
{
    PointerPhase Phase = PointerPhase::Move;
    PointerDevice Device = PointerDevice::Mouse;
    int PointerId = -1;
    PointerButton Button = PointerButton::Left;
    bool Pressed = false; // a button or finger is down during this event
    Vector2 Position;
    Vector2 Delta; // movement since the previous event of this pointer
};

// A mouse wheel or trackpad scroll. Delta.y > 0 scrolls away from the user (up).
struct ScrollEvent
{
    Vector2 Position; // where the pointer is
    Vector2 Delta;
};

enum class Key
{
    Unknown,
    Escape,
    Enter,
    Space,
    Backspace,
    Tab,
    Left,
    Right,
    Up,
    Down,
    LeftShift,
    RightShift,
    LeftCtrl,
    RightCtrl,
    LeftAlt,
    RightAlt,
    Plus,
    Minus,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
};

enum KeyModifiers : uint8_t
{
    NoModifiers = 0,
    LeftShiftHeld = 1,
    RightShiftHeld = 2,
    CtrlHeld = 4,
    AltHeld = 8,
};

struct KeyEvent
{
    Key KeyCode = Key::Unknown;
    bool Down = true;
    bool Repeat = false;             // held down: the system repeats it
    uint8_t Modifiers = NoModifiers; // KeyModifiers bits held at the time
};

enum class WindowEventKind
{
    Quit,        // the player closed the window or the system asks to quit
    Resized,     // Width and Height give the new output size in pixels
    FocusGained, // also the application coming back to the foreground
    FocusLost,
};

struct WindowEvent
{
    WindowEventKind Kind = WindowEventKind::Quit;
    int Width = 0;
    int Height = 0;
};

using InputEvent = std::variant<PointerEvent, ScrollEvent, KeyEvent, WindowEvent>;

} // namespace Hearthly::Platform
