/*
 * Answers audio calls by keeping state instead of making sound. Loading registers a name and
 * ignores its path, and playing takes effect just for names registered earlier.
 */
#include "NullAudio.h"

#include <algorithm>

namespace Hearthly::Platform
{

std::string NullAudio::LoadMusic(const std::string& name, const std::string&)
{
    _musics.insert(name);
    return {};
}

std::string NullAudio::LoadSound(const std::string& name, const std::string&)
{
    _sounds.insert(name);
    return {};
}

void NullAudio::PlayMusic(std::string_view name, bool loop)
{
    // An unknown name leaves the current music and its loop flag as they were and counts no start.
    if (_musics.find(name) == _musics.end())
    {
        return;
    }
    _music = std::string(name);
    _musicLoops = loop;
    ++_musicStarts;
}

void NullAudio::StopMusic()
{
    _music.clear();
}

bool NullAudio::IsMusicPlaying() const
{
    // PlayMusic stores the name even while music is off, so switching it on later makes this true
    // without another start.
    return _musicEnabled && !_music.empty();
}

void NullAudio::PlaySound(std::string_view name)
{
    if (_soundsEnabled && _sounds.find(name) != _sounds.end())
    {
        _playedSounds.emplace_back(name);
    }
}

void NullAudio::SetMusicVolume(float volume)
{
    _musicVolume = std::clamp(volume, 0.0f, 1.0f);
}

void NullAudio::SetSoundVolume(float volume)
{
    _soundVolume = std::clamp(volume, 0.0f, 1.0f);
}

} // namespace Hearthly::Platform
