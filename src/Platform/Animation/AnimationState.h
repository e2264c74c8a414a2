#pragma once

#include "Platform/Animation/SkeletonData.h"
#include "Platform/Animation/TrackEntryHandle.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string_view>
#include <vector>

namespace Hearthly::Platform::Animation
{

class Skeleton;

// Plays a rig's clips on a few tracks: each track has the clip playing now and a queue of clips to
// follow it. A clip played once holds its last frame when it ends; a looping clip runs until it is
// replaced, and a clip queued after it starts at the end of its current cycle. Higher tracks are
// applied over lower ones. Entries live in a pool, so once warm, playing and updating allocate
// nothing (callbacks whose captures fit std::function's small buffer included).
class AnimationState
{
public:
    static constexpr int TrackCount = 2;

    explicit AnimationState(const RigData& rig, size_t reserve = 8);
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    // Replaces what the track plays (and its queue) with the clip. An unknown clip name or track
    // changes nothing and gives an invalid handle.
    TrackEntryHandle SetAnimation(int track, std::string_view name, bool loop);
    // Queues the clip after the track's last one; on an empty track it starts at once.
    TrackEntryHandle AddAnimation(int track, std::string_view name, bool loop);
    void ClearTrack(int track);
    void ClearTracks();

    // Moves every track forward by dtMs, running the completion callbacks that fall due. A callback
    // may set, queue or clear clips; what it starts plays from the next update.
    void Update(float dtMs);
    // Poses the skeleton: rest pose, then every track's clip at its time, then world transforms.
    void Apply(Skeleton& skeleton) const;

    // The clip the track plays now (a finished one-shot clip included), or nullptr.
    const ClipData* Current(int track) const;
    TrackEntryHandle CurrentEntry(int track);
    bool IsLooping(int track) const;
    // Seconds into the current clip's cycle.
    float TrackTime(int track) const;
    // Clips waiting after the current one.
    int QueuedCount(int track) const;

    const RigData& Rig() const { return *_rig; }
    // Entry objects the pool holds (playing, queued or free).
    size_t PoolSize() const { return _entries.size(); }

private:
    friend class TrackEntryHandle;

    struct Entry
    {
        uint32_t Generation = 1;
        bool Alive = false;
        bool Loop = false;
        // A one-shot clip that has reached its end and holds.
        bool Done = false;
        const ClipData* Clip = nullptr;
        double Time = 0;
        int32_t Next = -1;
        std::function<void()> Complete;
    };

    Entry* Get(int32_t index, uint32_t generation);
    const Entry* Get(int32_t index, uint32_t generation) const;
    int32_t Allocate(const ClipData& clip, bool loop);
    void Release(int32_t index);
    void ReleaseChain(int32_t index);
    // Runs the entry's callback; false when the callback changed the track meanwhile.
    bool Fire(int track, int32_t index);
    void UpdateTrack(int track, double dt);
    bool ValidTrack(int track) const { return track >= 0 && track < TrackCount; }

    const RigData* _rig;
    // A deque keeps entries in place while callbacks add more.
    std::deque<Entry> _entries;
    std::vector<int32_t> _free;
    std::vector<int32_t> _freedWhileBusy;
    std::array<int32_t, TrackCount> _current;
    int _busy = 0;
};

} // namespace Hearthly::Platform::Animation
