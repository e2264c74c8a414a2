#pragma once

#include "IAudio.h"

#include <set>
#include <string>
#include <vector>

namespace Hearthly::Platform
{

// Plays nothing and remembers what it was asked, for tests and for machines
// without sound. Music state is logical: "playing" means asked to play and on.
class NullAudio final : public IAudio
{
  public:
    std::string LoadMusic(const std::string& name, const std::string& path) override;
    std::string LoadSound(const std::string& name, const std::string& path) override;
    void PlayMusic(std::string_view name, bool loop = true) override;
    void StopMusic() override;
    bool IsMusicPlaying() const override;
    void PlaySound(std::string_view name) override;
    void SetMusicVolume(float volume) override;
    void SetSoundVolume(float volume) override;
    float MusicVolume() const override { return _musicVolume; }
    float SoundVolume() const override { return _soundVolume; }
    void SetMusicEnabled(bool enabled) override { _musicEnabled = enabled; }
    void SetSoundsEnabled(bool enabled) override { _soundsEnabled = enabled; }
    bool IsMusicEnabled() const override { return _musicEnabled; }
    bool IsSoundsEnabled() const override { return _soundsEnabled; }
    bool IsAvailable() const override { return false; }

    // The music asked for last ("" when stopped) and whether it loops.
    const std::string& CurrentMusic() const { return _music; }
    bool MusicLoops() const { return _musicLoops; }
    // Sounds played while sounds were on, in order.
    const std::vector<std::string>& PlayedSounds() const { return _playedSounds; }
    int MusicStarts() const { return _musicStarts; }

  private:
    std::set<std::string, std::less<>> _musics;
    std::set<std::string, std::less<>> _sounds;
    std::string _music;
    bool _musicLoops = true;
    int _musicStarts = 0;
    std::vector<std::string> _playedSounds;
    float _musicVolume = 1;
    float _soundVolume = 1;
    bool _musicEnabled = true;
    bool _soundsEnabled = true;
};

} // namespace Hearthly::Platform
