#pragma once

#include <string>
#include <string_view>

namespace Hearthly::Platform
{

// Music and sound effects by name. Clips are loaded once at start; playing an
// unknown name does nothing. A machine without sound plays silence.
class IAudio
{
  public:
    virtual ~IAudio() = default;

    // Loads a clip under a name. Returns an empty string on success, otherwise what went wrong.
    virtual std::string LoadMusic(const std::string& name, const std::string& path) = 0;
    virtual std::string LoadSound(const std::string& name, const std::string& path) = 0;

    // Starts the named music (looping unless told otherwise), replacing what plays.
    virtual void PlayMusic(std::string_view name, bool loop = true) = 0;
    virtual void StopMusic() = 0;
    virtual bool IsMusicPlaying() const = 0;
    virtual void PlaySound(std::string_view name) = 0;

    // 0..1; values outside are clamped.
    virtual void SetMusicVolume(float volume) = 0;
    virtual void SetSoundVolume(float volume) = 0;
    virtual float MusicVolume() const = 0;
    virtual float SoundVolume() const = 0;

    // Off silences the channel without forgetting what was asked: music switched
    // on again resumes the last music that was playing.
    virtual void SetMusicEnabled(bool enabled) = 0;
    virtual void SetSoundsEnabled(bool enabled) = 0;
    virtual bool IsMusicEnabled() const = 0;
    virtual bool IsSoundsEnabled() const = 0;

    // False when no audio device could be opened (everything plays silence).
    virtual bool IsAvailable() const = 0;
};

} // namespace Hearthly::Platform
