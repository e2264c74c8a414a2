/*
 * Limits how often each effect reaches the sound manager, with times kept per effect.
 */
#include "SoundManager/SoundCues.h"

#include "Platform/IClock.h"
#include "SoundManager/ISoundManager.h"

#include <cstddef>

namespace Hearthly::Merge
{

SoundCues::SoundCues(ISoundManager& sounds, const Platform::IClock& clock, int64_t minGapMs)
    : _sounds(sounds), _clock(clock), _minGapMs(minGapMs)
{
}

void SoundCues::Play(SoundEffect effect)
{
    const auto index = static_cast<std::size_t>(effect);
    if (index >= _played.size())
    {
        return;
    }
    const int64_t now = _clock.NowMs();
    // With a gap of 60, after a play at 1000 a call at 1059 is dropped and one at 1060 plays.
    // Dropped calls do not extend the gap.
    if (_played[index] && now - _lastPlayedMs[index] < _minGapMs)
    {
        return;
    }
    _played[index] = true;
    _lastPlayedMs[index] = now;
    _sounds.PlaySound(effect);
}

} // namespace Hearthly::Merge
