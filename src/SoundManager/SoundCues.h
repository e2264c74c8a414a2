#pragma once

#include "Platform/Event.h"
#include "SoundManager/SoundEffect.h"

#include <array>
#include <cstdint>
#include <utility>

namespace Hearthly::Platform
{
class IClock;
}

namespace Hearthly::Merge
{

class ISoundManager;

// Ties game events to effects: cues.PlayOn(grid.ItemsProducedByMerge(), SoundEffect::Merge, notEmpty).
// The same effect raised again within MinGapMs is dropped, so a chest spilling six items gives one
// chime, not six stacked ones loud enough to clip.
class SoundCues
{
public:
    static constexpr int64_t DefaultMinGapMs = 60;

    SoundCues(ISoundManager& sounds, const Platform::IClock& clock, int64_t minGapMs = DefaultMinGapMs);
    SoundCues(const SoundCues&) = delete;
    SoundCues& operator=(const SoundCues&) = delete;

    template <typename... Args>
    void PlayOn(Platform::Event<Args...>& event, SoundEffect effect)
    {
        _subscriptions += event.Subscribe([this, effect](const Args&...) { Play(effect); });
    }

    // Plays only when `when(args...)` holds.
    template <typename Filter, typename... Args>
    void PlayOn(Platform::Event<Args...>& event, SoundEffect effect, Filter when)
    {
        _subscriptions += event.Subscribe([this, effect, when = std::move(when)](const Args&... args) {
            if (when(args...))
            {
                Play(effect);
            }
        });
    }

    // Plays the effect now unless the same one played within the gap.
    void Play(SoundEffect effect);

    // Stops listening to every event.
    void Dispose() { _subscriptions.Clear(); }

private:
    ISoundManager& _sounds;
    const Platform::IClock& _clock;
    int64_t _minGapMs;
    // When each effect last played, for those that have.
    std::array<int64_t, AllSoundEffects.size()> _lastPlayedMs{};
    std::array<bool, AllSoundEffects.size()> _played{};
    Platform::Subscriptions _subscriptions;
};

} // namespace Hearthly::Merge
