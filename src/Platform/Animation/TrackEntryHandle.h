#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace Hearthly::Platform::Animation
{

class AnimationState;

// Names one clip started on a track. The entry ends when it is replaced, cleared or followed by
// its queued successor; a handle kept past that is harmless: every call through it does nothing.
// A handle must not outlive its AnimationState.
class TrackEntryHandle
{
public:
    TrackEntryHandle() = default;

    // The entry is still playing or queued.
    bool IsValid() const;
    // Called when the clip reaches its end: once for a clip played once, at the end of every cycle
    // for a looping one. Replaces an earlier callback.
    void SetComplete(std::function<void()> callback) const;
    void ClearComplete() const;
    // The clip's name; empty for an ended entry.
    std::string_view Name() const;
    bool IsLooping() const;

    friend bool operator==(const TrackEntryHandle&, const TrackEntryHandle&) = default;

private:
    friend class AnimationState;
    TrackEntryHandle(AnimationState* state, int32_t index, uint32_t generation)
        : _state(state), _index(index), _generation(generation)
    {
    }

    AnimationState* _state = nullptr;
    int32_t _index = -1;
    uint32_t _generation = 0;
};

} // namespace Hearthly::Platform::Animation
