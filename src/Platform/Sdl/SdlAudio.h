#pragma once

#include "Platform/IAudio.h"

#include <map>
#include <string>

typedef struct _Mix_Music Mix_Music;
struct Mix_Chunk;

namespace Hearthly::Platform
{

class ILog;

// IAudio over SDL_mixer. When no audio device opens (a server, a machine without a
// sound card) it logs that once and plays silence, keeping the same logical state,
// so the game behaves the same with or without sound.
class SdlAudio final : public IAudio
{
  public:
    explicit SdlAudio(ILog& log);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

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
    void SetMusicEnabled(bool enabled) override;
    void SetSoundsEnabled(bool enabled) override;
    bool IsMusicEnabled() const override { return _musicEnabled; }
    bool IsSoundsEnabled() const override { return _soundsEnabled; }
    bool IsAvailable() const override { return _open; }

  private:
    void StartMusicNow();

    ILog& _log;
    bool _open = false;
    bool _subsystem = false;
    std::map<std::string, Mix_Music*, std::less<>> _musics;
    std::map<std::string, Mix_Chunk*, std::less<>> _sounds;
    std::string _music; // asked to play; "" when stopped
    bool _loop = true;
    float _musicVolume = 1;
    float _soundVolume = 1;
    bool _musicEnabled = true;
    bool _soundsEnabled = true;
};

} // namespace Hearthly::Platform
