/*
 * Keeps the sounds and music switches in step with the audio backend. A change to a switch takes
 * one route: the value is flipped or copied, an apply step pushes it to the backend, and only then
 * is Changed raised, so a listener finds both in agreement. Clips have to be loaded before music
 * can start, since starting depends on the flag that a successful load sets.
 */
#include "SoundManager/SoundManager.h"

#include "Config/ContentJsonFile.h"
#include "Config/IAudioConfig.h"
#include "Platform/IAudio.h"
#include "Platform/ILog.h"

#include <string>

namespace Hearthly::Merge
{

SoundManager::SoundManager(Platform::IAudio& audio, Platform::ILog& log, Volumes volumes)
    : _audio(&audio), _log(&log)
{
    _audio->SetMusicVolume(volumes.Music);
    _audio->SetSoundVolume(volumes.Sounds);
    ApplySoundsMode();
}

// Leaves _audio and _log null, so the steps that would reach the backend do nothing.
SoundManager::SoundManager(bool isSoundEnabled, bool isMusicEnabled)
    : _isSoundEnabled(isSoundEnabled), _isMusicEnabled(isMusicEnabled)
{
}

SoundManager SoundManager::Record(bool isSoundEnabled, bool isMusicEnabled)
{
    // Copying is deleted, so the object is built directly in the caller's storage; returning a
    // named local would not compile.
    return SoundManager(isSoundEnabled, isMusicEnabled);
}

void SoundManager::LoadClips(const Config::IAudioConfig& config, const std::filesystem::path& contentDirectory)
{
    if (_audio == nullptr)
    {
        return;
    }
    const std::string& music = config.MusicSource();
    if (!music.empty())
    {
        // The content check refuses such a path already; a pack loaded without it must not reach
        // outside the content folder either.
        if (!Config::ContentJsonFile::IsSafeRelativePath(music))
        {
            _log->Error("Music path \"" + music + "\" leaves the content folder: the game plays without music");
        }
        else if (std::string problem = _audio->LoadMusic(MusicClip, (contentDirectory / music).string());
                 !problem.empty())
        {
            _log->Error(problem);
        }
        else
        {
            // Set only after a successful load, so ApplyMusicMode does not ask for a clip the
            // backend lacks.
            _hasMusic = true;
        }
    }
    for (SoundEffect effect : AllSoundEffects)
    {
        const std::string name(SoundEffectName(effect));
        const std::string problem =
            _audio->LoadSound(name, (contentDirectory / "sounds" / (name + ".wav")).string());
        if (!problem.empty())
        {
            _log->Error(problem);
        }
    }
}

void SoundManager::Init(const ISoundManager& from)
{
    // Both switches are copied before either is applied, and Changed is raised once for the pair.
    _isSoundEnabled = from.IsSoundEnabled();
    _isMusicEnabled = from.IsMusicEnabled();
    ApplySoundsMode();
    ApplyMusicMode();
    _changed.Raise();
}

void SoundManager::ToggleSounds()
{
    _isSoundEnabled = !_isSoundEnabled;
    ApplySoundsMode();
    _changed.Raise();
}

void SoundManager::ToggleMusic()
{
    _isMusicEnabled = !_isMusicEnabled;
    ApplyMusicMode();
    _changed.Raise();
}

void SoundManager::Start()
{
    ApplyMusicMode();
}

void SoundManager::PlaySound(SoundEffect effect)
{
    if (_audio != nullptr && _isSoundEnabled)
    {
        _audio->PlaySound(SoundEffectName(effect));
    }
}

void SoundManager::ApplyMusicMode()
{
    if (_audio == nullptr)
    {
        return;
    }
    // Acts only when the switch and the backend disagree, so repeated calls do not restart the
    // music. Switched on while already playing, neither branch runs.
    const bool playing = _audio->IsMusicPlaying();
    if (_isMusicEnabled && !playing && _hasMusic)
    {
        _audio->PlayMusic(MusicClip, true);
    }
    else if (!_isMusicEnabled && playing)
    {
        _audio->StopMusic();
    }
}

void SoundManager::ApplySoundsMode()
{
    // The backend cuts effects still sounding when the switch goes off.
    if (_audio != nullptr)
    {
        _audio->SetSoundsEnabled(_isSoundEnabled);
    }
}

} // namespace Hearthly::Merge
