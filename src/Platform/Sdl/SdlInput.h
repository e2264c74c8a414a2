#pragma once

#include "Platform/InputEvents.h"

#include <SDL.h>

#include <vector>

namespace Hearthly::Platform
{

// Turns SDL's mouse, wheel, finger, key and window events into the game's neutral
// input events, in renderer pixels: mouse coordinates come in window points and
// finger coordinates normalised to the window, so both are scaled to the output size.
// Mouse events that SDL makes up from touches are dropped (the fingers come on their own).
class SdlInput
{
  public:
    // window may be null when sizes are set by hand (SetSizes).
    explicit SdlInput(SDL_Window* window);

    // Appends every pending SDL event the game uses to out.
    void Poll(std::vector<InputEvent>& out);
    // Translates one SDL event; false when the game does not use it.
    bool Translate(const SDL_Event& event, InputEvent& out);

    // Reads the window and output sizes again (Poll does it on every resize).
    void RefreshSizes();
    void SetSizes(int windowW, int windowH, int outputW, int outputH);

    // Fingers currently down.
    int FingersDown() const;

  private:
    struct Finger
    {
        bool Used = false;
        SDL_TouchID Touch = 0;
        SDL_FingerID Id = 0;
    };

    Vector2 FromWindow(float x, float y) const;
    Vector2 FromNormalised(float x, float y) const;
    int FingerSlot(SDL_TouchID touch, SDL_FingerID id) const;
    int TakeFingerSlot(SDL_TouchID touch, SDL_FingerID id);
    uint8_t Modifiers() const;
    static Key MapKey(SDL_Keycode key);

    SDL_Window* _window;
    int _windowW = 1;
    int _windowH = 1;
    int _outputW = 1;
    int _outputH = 1;
    Vector2 _mouse;
    uint32_t _buttonsHeld = 0; // bit per PointerButton
    std::vector<Finger> _fingers;
};

} // namespace Hearthly::Platform
