#pragma once

#include "SoundManager/ISoundManager.h"

#include <filesystem>

namespace Hearthly::Platform
{
class IAudio;
class ILog;
} // namespace Hearthly::Platform

namespace Hearthly::Merge::Config
{
class IAudioConfig;
}

namespace Hearthly::Merge
{

// Holds the music and sounds switches and plays through the audio backend. A new instance has
// music on and sounds off; the switches change only through the two toggles and Init.
class SoundManager final : public ISoundManager
{
public:
    // How loud the channels play, 0..1. The music stays under the effects so that they read over it.
    struct Volumes
    {
        float Music = 0.55f;
        float Sounds = 0.8f;
    };

    // The name the music clip is loaded under.
    static constexpr const char* MusicClip = "music";

    SoundManager(Platform::IAudio& audio, Platform::ILog& log, Volumes volumes);
    SoundManager(Platform::IAudio& audio, Platform::ILog& log) : SoundManager(audio, log, Volumes{}) {}
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // A manager that plays nothing and only carries the two switches: the saved record is read back
    // into one of these and then handed to Init of the live manager.
    static SoundManager Record(bool isSoundEnabled, bool isMusicEnabled);

    // Loads the music the configuration names (relative to the content folder) and every effect from
    // "sounds/<name>.wav". A clip that cannot be loaded is one error line and stays silent. Call it
    // before Start or Init.
    void LoadClips(const Config::IAudioConfig& config, const std::filesystem::path& contentDirectory);

    // Copies both switches from a loaded record, starts or stops the music to match, raises Changed.
    void Init(const ISoundManager& from);

    void ToggleSounds() override;
    void ToggleMusic() override;
    bool IsSoundEnabled() const override { return _isSoundEnabled; }
    bool IsMusicEnabled() const override { return _isMusicEnabled; }
    Platform::Event<>& Changed() override { return _changed; }
    void Start() override;
    void PlaySound(SoundEffect effect) override;

    // Whether a music clip was loaded; without one the music switch only changes the switch.
    bool HasMusic() const { return _hasMusic; }

private:
    SoundManager(bool isSoundEnabled, bool isMusicEnabled);

    void ApplyMusicMode();
    void ApplySoundsMode();

    bool _isSoundEnabled = false;
    bool _isMusicEnabled = true;
    Platform::Event<> _changed;
    // Null in a record: it plays nothing.
    Platform::IAudio* _audio = nullptr;
    Platform::ILog* _log = nullptr;
    bool _hasMusic = false;
};

} // namespace Hearthly::Merge
