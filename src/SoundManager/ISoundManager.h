#pragma once

#include "Platform/Event.h"
#include "SoundManager/SoundEffect.h"

namespace Hearthly::Merge
{

// The game's two sound switches and the music player behind them. One for the whole application;
// the settings menu and the save system listen to Changed.
class ISoundManager
{
public:
    virtual ~ISoundManager() = default;

    // Flips the sounds switch, then raises Changed.
    virtual void ToggleSounds() = 0;
    // Flips the music switch, starts or stops the music to match, then raises Changed.
    virtual void ToggleMusic() = 0;
    virtual bool IsSoundEnabled() const = 0;
    virtual bool IsMusicEnabled() const = 0;
    // A switch was changed or loaded.
    virtual Platform::Event<>& Changed() = 0;
    // Starts the music when it is on and not already playing; playing music is never restarted.
    virtual void Start() = 0;

    // Plays a short effect when sounds are on; otherwise does nothing.
    virtual void PlaySound(SoundEffect effect) = 0;
};

} // namespace Hearthly::Merge
