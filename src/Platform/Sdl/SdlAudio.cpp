/*
 * Plays named music and sound clips through SDL_mixer. The Load methods fill two maps from name to
 * clip, and the Play methods look names up there. The wanted track, its loop flag, the volumes and
 * the on/off switches are kept apart from the mixer's own state, so StartMusicNow can start the
 * track again from them. While _open is false, names are stored with null clips and the mixer is
 * not asked to play.
 */
#include "Platform/Sdl/SdlAudio.h"

#include "Platform/ILog.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

namespace Hearthly::Platform
{

SdlAudio::SdlAudio(ILog& log) : _log(log)
{
    std::string reason;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        reason = SDL_GetError();
    }
    else
    {
        _subsystem = true;
        Mix_Init(MIX_INIT_OGG);
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0)
        {
            reason = Mix_GetError();
        }
        else
        {
            _open = true;
            // At most 16 sounds overlap; music does not take one of these channels.
            Mix_AllocateChannels(16);
        }
    }
    if (!_open)
    {
        _log.Info("Audio is not available (" + reason + "): the game plays without sound");
    }
}

SdlAudio::~SdlAudio()
{
    // Playback stops before the clips are freed, and the clips are freed while the device is still
    // open.
    if (_open)
    {
        Mix_HaltMusic();
        Mix_HaltChannel(-1);
    }
    for (auto& [name, music] : _musics)
    {
        if (music)
        {
            Mix_FreeMusic(music);
        }
    }
    for (auto& [name, chunk] : _sounds)
    {
        if (chunk)
        {
            Mix_FreeChunk(chunk);
        }
    }
    if (_open)
    {
        Mix_CloseAudio();
    }
    Mix_Quit();
    if (_subsystem)
    {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

std::string SdlAudio::LoadMusic(const std::string& name, const std::string& path)
{
    if (!_open)
    {
        _musics[name] = nullptr; // known, silent
        return {};
    }
    Mix_Music* music = Mix_LoadMUS(path.c_str());
    if (!music)
    {
        // A clip loaded earlier under this name stays in place when the new file fails.
        return "Could not load the music " + path + " (" + Mix_GetError() + ")";
    }
    // emplace leaves an existing entry alone, so on a reload the old clip is freed by hand before
    // the pointer is swapped.
    auto [it, added] = _musics.emplace(name, music);
    if (!added)
    {
        if (it->second)
        {
            if (_music == name)
            {
                Mix_HaltMusic();
            }
            Mix_FreeMusic(it->second);
        }
        it->second = music;
    }
    return {};
}

std::string SdlAudio::LoadSound(const std::string& name, const std::string& path)
{
    if (!_open)
    {
        _sounds[name] = nullptr;
        return {};
    }
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk)
    {
        return "Could not load the sound " + path + " (" + Mix_GetError() + ")";
    }
    // SetSoundVolume reaches only clips already in the map, so a new one takes the current volume
    // here.
    Mix_VolumeChunk(chunk, static_cast<int>(_soundVolume * MIX_MAX_VOLUME));
    auto [it, added] = _sounds.emplace(name, chunk);
    if (!added)
    {
        if (it->second)
        {
            // Some channel may still be playing the old clip, so all of them stop before it is
            // freed.
            Mix_HaltChannel(-1);
            Mix_FreeChunk(it->second);
        }
        it->second = chunk;
    }
    return {};
}

void SdlAudio::StartMusicNow()
{
    if (!_open || !_musicEnabled || _music.empty())
    {
        return;
    }
    auto it = _musics.find(_music);
    if (it != _musics.end() && it->second)
    {
        // A volume of 0.5 becomes 64 of the mixer's 128.
        Mix_VolumeMusic(static_cast<int>(_musicVolume * MIX_MAX_VOLUME));
        Mix_PlayMusic(it->second, _loop ? -1 : 1);
    }
}

void SdlAudio::PlayMusic(std::string_view name, bool loop)
{
    if (_musics.find(name) == _musics.end())
    {
        return;
    }
    // Remembered even while music is switched off, so that SetMusicEnabled(true) can start this
    // track later.
    _music = std::string(name);
    _loop = loop;
    StartMusicNow();
}

void SdlAudio::StopMusic()
{
    _music.clear();
    if (_open)
    {
        Mix_HaltMusic();
    }
}

bool SdlAudio::IsMusicPlaying() const
{
    if (_music.empty() || !_musicEnabled)
    {
        return false;
    }
    // A clip played once ends by itself; a looping one (or silence) plays until stopped.
    return !_open || _loop || Mix_PlayingMusic() != 0;
}

void SdlAudio::PlaySound(std::string_view name)
{
    if (!_soundsEnabled || !_open)
    {
        return;
    }
    auto it = _sounds.find(name);
    if (it != _sounds.end() && it->second)
    {
        Mix_PlayChannel(-1, it->second, 0); // all channels busy: this sound is skipped
    }
}

void SdlAudio::SetMusicVolume(float volume)
{
    _musicVolume = std::clamp(volume, 0.0f, 1.0f);
    if (_open)
    {
        Mix_VolumeMusic(static_cast<int>(_musicVolume * MIX_MAX_VOLUME));
    }
}

void SdlAudio::SetSoundVolume(float volume)
{
    _soundVolume = std::clamp(volume, 0.0f, 1.0f);
    if (!_open)
    {
        return;
    }
    for (auto& [name, chunk] : _sounds)
    {
        if (chunk)
        {
            Mix_VolumeChunk(chunk, static_cast<int>(_soundVolume * MIX_MAX_VOLUME));
        }
    }
}

void SdlAudio::SetMusicEnabled(bool enabled)
{
    // Without this return, enabling music twice would start the track again from its beginning.
    if (enabled == _musicEnabled)
    {
        return;
    }
    _musicEnabled = enabled;
    if (!_open)
    {
        return;
    }
    if (enabled)
    {
        StartMusicNow();
    }
    else
    {
        Mix_HaltMusic();
    }
}

void SdlAudio::SetSoundsEnabled(bool enabled)
{
    _soundsEnabled = enabled;
    if (!enabled && _open)
    {
        Mix_HaltChannel(-1);
    }
}

} // namespace Hearthly::Platform
