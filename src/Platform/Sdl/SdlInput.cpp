/*
 * Drains SDL's event queue and turns each event the game uses into an InputEvent in output pixels.
 * Poll hands events one by one to Translate, which keeps the state later events depend on: the
 * held mouse buttons, the last mouse position, the finger slots and the window and output sizes.
 * Events must therefore be translated in the order they arrive. Mouse pointers get negative ids
 * and fingers get their slot index, so the two never share an id.
 */
#include "Platform/Sdl/SdlInput.h"

#include <algorithm>

namespace Hearthly::Platform
{

namespace
{
PointerButton ButtonOf(Uint8 sdlButton)
{
    switch (sdlButton)
    {
    case SDL_BUTTON_LEFT:
        return PointerButton::Left;
    case SDL_BUTTON_RIGHT:
        return PointerButton::Right;
    case SDL_BUTTON_MIDDLE:
        return PointerButton::Middle;
    default:
        return PointerButton::None;
    }
}

// Each button is a pointer of its own, so a right press and a left press have different ids. No
// button gives -1, the same id as the left button, because a hover belongs to the left pointer.
int MouseId(PointerButton button)
{
    switch (button)
    {
    case PointerButton::Right:
        return -2;
    case PointerButton::Middle:
        return -3;
    default:
        return -1;
    }
}

// The enum value is the bit position, so each PointerButton must stay below 32.
uint32_t Bit(PointerButton button)
{
    return 1u << static_cast<int>(button);
}
} // namespace

SdlInput::SdlInput(SDL_Window* window) : _window(window)
{
    // Ten slots are made at once; TakeFingerSlot adds more if they are all in use.
    _fingers.resize(10);
    RefreshSizes();
}

void SdlInput::RefreshSizes()
{
    if (!_window)
    {
        return;
    }
    int ww = 0;
    int wh = 0;
    SDL_GetWindowSize(_window, &ww, &wh);
    // Without a renderer the output counts as the same size as the window, so mouse positions are
    // not scaled.
    int ow = ww;
    int oh = wh;
    if (SDL_Renderer* renderer = SDL_GetRenderer(_window))
    {
        SDL_GetRendererOutputSize(renderer, &ow, &oh);
    }
    SetSizes(ww, wh, ow, oh);
}

void SdlInput::SetSizes(int windowW, int windowH, int outputW, int outputH)
{
    // A size of 0 would make FromWindow divide by zero, so each side is at least 1.
    _windowW = std::max(1, windowW);
    _windowH = std::max(1, windowH);
    _outputW = std::max(1, outputW);
    _outputH = std::max(1, outputH);
}

// Scales window points to output pixels. With a window 800 wide and an output 1600 wide, x = 100
// becomes 200. Motion deltas go through here too, which works because there is no offset.
Vector2 SdlInput::FromWindow(float x, float y) const
{
    return {x * static_cast<float>(_outputW) / static_cast<float>(_windowW),
            y * static_cast<float>(_outputH) / static_cast<float>(_windowH)};
}

Vector2 SdlInput::FromNormalised(float x, float y) const
{
    return {x * static_cast<float>(_outputW), y * static_cast<float>(_outputH)};
}

// Returns the slot of a finger that is down, or -1. A freed slot keeps its old ids, so Used has to
// be tested as well.
int SdlInput::FingerSlot(SDL_TouchID touch, SDL_FingerID id) const
{
    for (size_t i = 0; i < _fingers.size(); ++i)
    {
        if (_fingers[i].Used && _fingers[i].Touch == touch && _fingers[i].Id == id)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int SdlInput::TakeFingerSlot(SDL_TouchID touch, SDL_FingerID id)
{
    // A second down for a finger that still holds a slot gets the same slot, so one finger never
    // fills two.
    const int existing = FingerSlot(touch, id);
    if (existing >= 0)
    {
        return existing;
    }
    // The lowest free slot is taken and kept until the finger lifts. With slots 0 and 1 in use,
    // lifting finger 0 leaves the other at 1, and the next finger gets 0.
    for (size_t i = 0; i < _fingers.size(); ++i)
    {
        if (!_fingers[i].Used)
        {
            _fingers[i] = {true, touch, id};
            return static_cast<int>(i);
        }
    }
    _fingers.push_back({true, touch, id});
    return static_cast<int>(_fingers.size() - 1);
}

int SdlInput::FingersDown() const
{
    return static_cast<int>(
        std::count_if(_fingers.begin(), _fingers.end(), [](const Finger& f) { return f.Used; }));
}

uint8_t SdlInput::Modifiers() const
{
    // This is the keyboard state at the time of translation, not one stored with the event.
    const SDL_Keymod mod = SDL_GetModState();
    uint8_t result = NoModifiers;
    if (mod & KMOD_LSHIFT)
    {
        result |= LeftShiftHeld;
    }
    if (mod & KMOD_RSHIFT)
    {
        result |= RightShiftHeld;
    }
    // KMOD_CTRL and KMOD_ALT cover both sides of the keyboard; only shift is told apart into left
    // and right.
    if (mod & KMOD_CTRL)
    {
        result |= CtrlHeld;
    }
    if (mod & KMOD_ALT)
    {
        result |= AltHeld;
    }
    return result;
}

Key SdlInput::MapKey(SDL_Keycode key)
{
    // Letters, digits and function keys are mapped by offset, so Key must list each of these runs
    // without gaps and in SDL's order. SDLK_c is SDLK_a + 2 and gives Key::A + 2.
    if (key >= SDLK_a && key <= SDLK_z)
    {
        return static_cast<Key>(static_cast<int>(Key::A) + (key - SDLK_a));
    }
    if (key >= SDLK_0 && key <= SDLK_9)
    {
        return static_cast<Key>(static_cast<int>(Key::Num0) + (key - SDLK_0));
    }
    if (key >= SDLK_F1 && key <= SDLK_F12)
    {
        return static_cast<Key>(static_cast<int>(Key::F1) + (key - SDLK_F1));
    }
    switch (key)
    {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: // the phone's back key
        return Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return Key::Enter;
    case SDLK_SPACE:
        return Key::Space;
    case SDLK_BACKSPACE:
        return Key::Backspace;
    case SDLK_TAB:
        return Key::Tab;
    case SDLK_LEFT:
        return Key::Left;
    case SDLK_RIGHT:
        return Key::Right;
    case SDLK_UP:
        return Key::Up;
    case SDLK_DOWN:
        return Key::Down;
    case SDLK_LSHIFT:
        return Key::LeftShift;
    case SDLK_RSHIFT:
        return Key::RightShift;
    case SDLK_LCTRL:
        return Key::LeftCtrl;
    case SDLK_RCTRL:
        return Key::RightCtrl;
    case SDLK_LALT:
        return Key::LeftAlt;
    case SDLK_RALT:
        return Key::RightAlt;
    // The unshifted equals key counts as plus, so plus needs no shift on layouts where the two
    // share a key.
    case SDLK_PLUS:
    case SDLK_EQUALS:
    case SDLK_KP_PLUS:
        return Key::Plus;
    case SDLK_MINUS:
    case SDLK_KP_MINUS:
        return Key::Minus;
    default:
        return Key::Unknown;
    }
}

// Fills out and returns true when the game uses the event. On false, out is left as it was, but
// the state behind it may be up to date already.
bool SdlInput::Translate(const SDL_Event& event, InputEvent& out)
{
    switch (event.type)
    {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    {
        if (event.button.which == SDL_TOUCH_MOUSEID)
        {
            return false;
        }
        const PointerButton button = ButtonOf(event.button.button);
        if (button == PointerButton::None)
        {
            return false;
        }
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        // Motion events are matched to a button through this mask, so it is updated on both press
        // and release.
        if (down)
        {
            _buttonsHeld |= Bit(button);
        }
        else
        {
            _buttonsHeld &= ~Bit(button);
        }
        const Vector2 position =
            FromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        PointerEvent pointer;
        pointer.Phase = down ? PointerPhase::Down : PointerPhase::Up;
        pointer.Device = PointerDevice::Mouse;
        pointer.PointerId = MouseId(button);
        pointer.Button = button;
        pointer.Pressed = down;
        pointer.Position = position;
        // Button events carry no movement of their own, so the delta is measured from the last
        // position seen.
        pointer.Delta = position - _mouse;
        _mouse = position;
        out = pointer;
        return true;
    }
    case SDL_MOUSEMOTION:
    {
        if (event.motion.which == SDL_TOUCH_MOUSEID)
        {
            return false;
        }
        PointerEvent pointer;
        pointer.Phase = PointerPhase::Move;
        pointer.Device = PointerDevice::Mouse;
        // A drag reports the held button (left first); a hover is the left pointer, not pressed.
        PointerButton held = PointerButton::None;
        // The first match wins: with left and right both held, the drag is reported as left.
        for (PointerButton b : {PointerButton::Left, PointerButton::Right, PointerButton::Middle})
        {
            if (_buttonsHeld & Bit(b))
            {
                held = b;
                break;
            }
        }
        pointer.Button = held;
        pointer.PointerId = MouseId(held);
        pointer.Pressed = held != PointerButton::None;
        pointer.Position = FromWindow(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
        pointer.Delta =
            FromWindow(static_cast<float>(event.motion.xrel), static_cast<float>(event.motion.yrel));
        _mouse = pointer.Position;
        out = pointer;
        return true;
    }
    case SDL_MOUSEWHEEL:
    {
        if (event.wheel.which == SDL_TOUCH_MOUSEID)
        {
            return false;
        }
        // A flipped wheel reports opposite signs; multiplying by -1 turns them back, so both kinds
        // scroll the same way.
        const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        ScrollEvent scroll;
        scroll.Position =
            FromWindow(static_cast<float>(event.wheel.mouseX), static_cast<float>(event.wheel.mouseY));
        scroll.Delta = {event.wheel.preciseX * flip, event.wheel.preciseY * flip};
        out = scroll;
        return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
    {
        const SDL_TouchFingerEvent& f = event.tfinger;
        int slot;
        PointerEvent pointer;
        pointer.Device = PointerDevice::Touch;
        pointer.Button = PointerButton::Left;
        if (event.type == SDL_FINGERDOWN)
        {
            slot = TakeFingerSlot(f.touchId, f.fingerId);
            pointer.Phase = PointerPhase::Down;
            pointer.Pressed = true;
        }
        else
        {
            // A finger we never saw go down (it touched before we started): ignore it.
            slot = FingerSlot(f.touchId, f.fingerId);
            if (slot < 0)
            {
                return false;
            }
            pointer.Phase = event.type == SDL_FINGERUP ? PointerPhase::Up : PointerPhase::Move;
            pointer.Pressed = event.type != SDL_FINGERUP;
            if (event.type == SDL_FINGERUP)
            {
                // The slot is free for the next finger from here on, while this Up event still
                // carries its index as PointerId.
                _fingers[static_cast<size_t>(slot)].Used = false;
            }
        }
        pointer.PointerId = slot;
        pointer.Position = FromNormalised(f.x, f.y);
        // SDL gives the finger's movement normalised too, so it is scaled like the position.
        pointer.Delta = FromNormalised(f.dx, f.dy);
        out = pointer;
        return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    {
        KeyEvent key;
        // A key without a mapping is still reported, as Key::Unknown.
        key.KeyCode = MapKey(event.key.keysym.sym);
        key.Down = event.type == SDL_KEYDOWN;
        key.Repeat = event.key.repeat != 0;
        key.Modifiers = Modifiers();
        out = key;
        return true;
    }
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
        out = WindowEvent{WindowEventKind::Quit, _outputW, _outputH};
        return true;
    case SDL_APP_WILLENTERBACKGROUND:
        // Going to the background on a phone reaches the game as a loss of focus, the same as on a
        // desktop.
        out = WindowEvent{WindowEventKind::FocusLost, _outputW, _outputH};
        return true;
    case SDL_APP_DIDENTERFOREGROUND:
        out = WindowEvent{WindowEventKind::FocusGained, _outputW, _outputH};
        return true;
    case SDL_WINDOWEVENT:
        switch (event.window.event)
        {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // The sizes are read first, so that the event and all later positions use the new
            // ones.
            RefreshSizes();
            out = WindowEvent{WindowEventKind::Resized, _outputW, _outputH};
            return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            out = WindowEvent{WindowEventKind::FocusGained, _outputW, _outputH};
            return true;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            out = WindowEvent{WindowEventKind::FocusLost, _outputW, _outputH};
            return true;
        default:
            return false;
        }
    default:
        return false;
    }
}

void SdlInput::Poll(std::vector<InputEvent>& out)
{
    SDL_Event event;
    InputEvent translated;
    // One translated object serves the entire loop, because Translate assigns it anew whenever it
    // returns true.
    while (SDL_PollEvent(&event))
    {
        if (Translate(event, translated))
        {
            out.push_back(translated);
        }
    }
}

} // namespace Hearthly::Platform
