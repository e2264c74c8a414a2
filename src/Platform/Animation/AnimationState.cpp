/*
 * Advances clips on tracks and writes their values into a skeleton. Update moves each track's
 * current entry through UpdateTrack, which reports ends through Fire and hands over to queued
 * entries; Apply then poses the figure from the entries' times without changing them. Entries link
 * to each other by index and are recycled, with a generation number telling a handle whether its
 * entry is still the one it was given. Callbacks can change tracks in the middle of an update, so
 * entries freed then wait until the outermost Update ends.
 */
#include "Platform/Animation/AnimationState.h"

#include "Platform/Animation/Skeleton.h"
#include "Platform/Tween/Easing.h"

#include <algorithm>
#include <cmath>

namespace Hearthly::Platform::Animation
{

namespace
{

// Clips shorter than this count as this long, so a looping clip can never spin an update.
constexpr double ShortestCycle = 1.0 / 1000.0;
// A frame of many cycles (a long pause) reports at most this many of them.
constexpr int MaxCyclesPerUpdate = 64;

// Clamps before the cast, because an ease may carry p outside 0..1 and converting an out-of-range
// float to uint8_t is undefined. Adding 0.5 rounds to nearest: 10 to 20 at p = 0.25 gives 12.5,
// then 13.
uint8_t LerpChannel(uint8_t a, uint8_t b, float p)
{
    const float value = static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * p;
    return static_cast<uint8_t>(std::clamp(value, 0.0f, 255.0f) + 0.5f);
}

// The segment of keys around time t: the key at or before t (or the first) and how far towards the
// next one t lies, eased. Keys are few: a scan is cheaper than a search.
size_t Segment(const std::vector<Key>& keys, float t, float& progress)
{
    progress = 0;
    // Needs at least one key, which ApplyTimeline checks. Up to the first key's time, that key's
    // value holds.
    if (t <= keys.front().Time)
    {
        return 0;
    }
    size_t i = 0;
    while (i + 1 < keys.size() && keys[i + 1].Time <= t)
    {
        ++i;
    }
    // The last key and a stepped key keep progress 0, so the value stays at key i.
    if (i + 1 >= keys.size() || keys[i].Stepped)
    {
        return i;
    }
    const float span = keys[i + 1].Time - keys[i].Time;
    // With linear keys at 0 s and 2 s, t = 0.5 gives 0.25; the ease belongs to the earlier key.
    progress = span > 0 ? Easing::Evaluate(keys[i].Easing, (t - keys[i].Time) / span) : 1.0f;
    return i;
}

void ApplyTimeline(const Timeline& timeline, float t, Skeleton& skeleton)
{
    if (timeline.Keys.empty() || timeline.Target < 0)
    {
        return;
    }
    float p = 0;
    const size_t i = Segment(timeline.Keys, t, p);
    const Key& a = timeline.Keys[i];
    const Key& b = i + 1 < timeline.Keys.size() ? timeline.Keys[i + 1] : a;
    const float value = a.Value + (b.Value - a.Value) * p;
    const auto target = static_cast<size_t>(timeline.Target);
    auto& bones = skeleton.Bones();
    auto& slots = skeleton.Slots();
    switch (timeline.What)
    {
    case Property::X:
    case Property::Y:
    case Property::Rotation:
    case Property::ScaleX:
    case Property::ScaleY:
    {
        if (target >= bones.size())
        {
            return;
        }
        auto& bone = bones[target];
        float& field = timeline.What == Property::X          ? bone.X
                       : timeline.What == Property::Y        ? bone.Y
                       : timeline.What == Property::Rotation ? bone.Rotation
                       : timeline.What == Property::ScaleX   ? bone.ScaleX
                                                             : bone.ScaleY;
        // Overwrites rather than adds, so a timeline on a higher track wins over a lower one for
        // the same field.
        field = value;
        return;
    }
    case Property::Alpha:
        if (target < slots.size())
        {
            slots[target].Alpha = value;
        }
        return;
    case Property::Tint:
        if (target < slots.size())
        {
            slots[target].Tint = {LerpChannel(a.Colour.R, b.Colour.R, p), LerpChannel(a.Colour.G, b.Colour.G, p),
                                  LerpChannel(a.Colour.B, b.Colour.B, p), LerpChannel(a.Colour.A, b.Colour.A, p)};
        }
        return;
    case Property::Picture:
        if (target < slots.size())
        {
            // Takes the earlier key whatever the progress, as names cannot be mixed. The slot
            // keeps a pointer into the clip, which must outlive the pose.
            slots[target].Picture = &a.Picture;
        }
        return;
    }
}

} // namespace

// --- TrackEntryHandle -----------------------------------------------------------------------------

bool TrackEntryHandle::IsValid() const
{
    // An index alone is not enough, as its entry may since serve another clip; the generation
    // tells them apart.
    return _state != nullptr && _state->Get(_index, _generation) != nullptr;
}

void TrackEntryHandle::SetComplete(std::function<void()> callback) const
{
    if (_state == nullptr)
    {
        return;
    }
    if (auto* entry = _state->Get(_index, _generation))
    {
        // Replaces an earlier callback. Set on a one-shot that has already finished, it is stored
        // but does not run.
        entry->Complete = std::move(callback);
    }
}

void TrackEntryHandle::ClearComplete() const
{
    if (_state == nullptr)
    {
        return;
    }
    if (auto* entry = _state->Get(_index, _generation))
    {
        // Assigning nullptr never frees the callback while it runs: a running callback's entry is
        // only released after the update.
        entry->Complete = nullptr;
    }
}

std::string_view TrackEntryHandle::Name() const
{
    const auto* entry = _state != nullptr ? _state->Get(_index, _generation) : nullptr;
    return entry != nullptr ? std::string_view(entry->Clip->Name) : std::string_view();
}

bool TrackEntryHandle::IsLooping() const
{
    const auto* entry = _state != nullptr ? _state->Get(_index, _generation) : nullptr;
    return entry != nullptr && entry->Loop;
}

// --- AnimationState -------------------------------------------------------------------------------

AnimationState::AnimationState(const RigData& rig, size_t reserve) : _rig(&rig)
{
    _current.fill(-1);
    _free.reserve(reserve);
    _freedWhileBusy.reserve(reserve);
    for (size_t i = 0; i < reserve; ++i)
    {
        _entries.emplace_back();
        // Pushed in descending order, so that popping from the back hands out entry 0 first.
        _free.push_back(static_cast<int32_t>(reserve - 1 - i));
    }
}

AnimationState::Entry* AnimationState::Get(int32_t index, uint32_t generation)
{
    if (index < 0 || static_cast<size_t>(index) >= _entries.size())
    {
        return nullptr;
    }
    Entry& entry = _entries[static_cast<size_t>(index)];
    return entry.Alive && entry.Generation == generation ? &entry : nullptr;
}

const AnimationState::Entry* AnimationState::Get(int32_t index, uint32_t generation) const
{
    return const_cast<AnimationState*>(this)->Get(index, generation);
}

int32_t AnimationState::Allocate(const ClipData& clip, bool loop)
{
    int32_t index = -1;
    if (!_free.empty())
    {
        index = _free.back();
        _free.pop_back();
    }
    else
    {
        index = static_cast<int32_t>(_entries.size());
        _entries.emplace_back();
    }
    // Generation is left as it stands: Release has already raised it, and resetting it would let
    // old handles match again.
    Entry& entry = _entries[static_cast<size_t>(index)];
    entry.Alive = true;
    entry.Loop = loop;
    entry.Done = false;
    entry.Clip = &clip;
    entry.Time = 0;
    entry.Next = -1;
    entry.Complete = nullptr;
    return index;
}

void AnimationState::Release(int32_t index)
{
    Entry& entry = _entries[static_cast<size_t>(index)];
    // A second release must do nothing, or the index would be free twice and two clips would share
    // one entry.
    if (!entry.Alive)
    {
        return;
    }
    entry.Alive = false;
    ++entry.Generation;
    entry.Next = -1;
    if (_busy > 0)
    {
        // Its callback may be the one running: it is dropped after the update.
        _freedWhileBusy.push_back(index);
        return;
    }
    entry.Complete = nullptr;
    _free.push_back(index);
}

void AnimationState::ReleaseChain(int32_t index)
{
    while (index >= 0)
    {
        // Read first, because Release resets Next.
        const int32_t next = _entries[static_cast<size_t>(index)].Next;
        Release(index);
        index = next;
    }
}

TrackEntryHandle AnimationState::SetAnimation(int track, std::string_view name, bool loop)
{
    const ClipData* clip = ValidTrack(track) ? _rig->FindClip(name) : nullptr;
    if (clip == nullptr)
    {
        return {};
    }
    // The old clip and its queue go without running their callbacks.
    ReleaseChain(_current[static_cast<size_t>(track)]);
    const int32_t index = Allocate(*clip, loop);
    _current[static_cast<size_t>(track)] = index;
    return {this, index, _entries[static_cast<size_t>(index)].Generation};
}

TrackEntryHandle AnimationState::AddAnimation(int track, std::string_view name, bool loop)
{
    const ClipData* clip = ValidTrack(track) ? _rig->FindClip(name) : nullptr;
    if (clip == nullptr)
    {
        return {};
    }
    int32_t last = _current[static_cast<size_t>(track)];
    if (last < 0)
    {
        return SetAnimation(track, name, loop);
    }
    // Behind a one-shot already holding its last frame, the added clip takes over in the next
    // update.
    while (_entries[static_cast<size_t>(last)].Next >= 0)
    {
        last = _entries[static_cast<size_t>(last)].Next;
    }
    const int32_t index = Allocate(*clip, loop);
    _entries[static_cast<size_t>(last)].Next = index;
    return {this, index, _entries[static_cast<size_t>(index)].Generation};
}

void AnimationState::ClearTrack(int track)
{
    if (!ValidTrack(track))
    {
        return;
    }
    ReleaseChain(_current[static_cast<size_t>(track)]);
    _current[static_cast<size_t>(track)] = -1;
}

void AnimationState::ClearTracks()
{
    for (int track = 0; track < TrackCount; ++track)
    {
        ClearTrack(track);
    }
}

bool AnimationState::Fire(int track, int32_t index)
{
    Entry& entry = _entries[static_cast<size_t>(index)];
    const uint32_t generation = entry.Generation;
    if (entry.Complete)
    {
        // The raised _busy keeps the entry from being recycled while its callback runs, even if
        // the callback replaces it. Queueing a clip leaves the result true, so UpdateTrack can go
        // on to that clip in the same update.
        ++_busy;
        entry.Complete();
        --_busy;
    }
    return _current[static_cast<size_t>(track)] == index && entry.Alive && entry.Generation == generation;
}

void AnimationState::UpdateTrack(int track, double dt)
{
    int32_t index = _current[static_cast<size_t>(track)];
    if (index < 0)
    {
        return;
    }
    _entries[static_cast<size_t>(index)].Time += dt;
    // Each pass settles one clip end. A looping 1 s clip at 0.8 s given 2.5 s reaches 3.3, reports
    // three times and stops at 0.3.
    for (int cycles = 0; cycles < MaxCyclesPerUpdate; ++cycles)
    {
        Entry& entry = _entries[static_cast<size_t>(index)];
        const double duration = std::max<double>(entry.Clip->Duration, ShortestCycle);
        if (entry.Time < duration)
        {
            return;
        }
        // Loops report at each end; a one-shot reports once, and Done keeps it silent while it
        // holds.
        if (!entry.Done || entry.Loop)
        {
            entry.Done = !entry.Loop;
            // False means the callback replaced or cleared this track's clip, so index no longer
            // names what plays and the rest of the time is dropped.
            if (!Fire(track, index))
            {
                return;
            }
        }
        // Read after Fire, so a clip queued by the callback is seen.
        const int32_t next = entry.Next;
        if (next >= 0)
        {
            // The queued clip starts where this one ended.
            const double leftover = entry.Time - duration;
            entry.Next = -1;
            Release(index);
            _current[static_cast<size_t>(track)] = next;
            index = next;
            // A 1 s clip that reached 1.2 s starts its successor at 0.2 s, so no time is lost
            // between them.
            _entries[static_cast<size_t>(index)].Time = leftover;
            continue;
        }
        if (entry.Loop)
        {
            entry.Time -= duration;
            continue;
        }
        // Played once: hold the last frame.
        entry.Time = duration;
        return;
    }
    // A pause of many cycles: keep the phase, drop the reports.
    Entry& entry = _entries[static_cast<size_t>(index)];
    const double duration = std::max<double>(entry.Clip->Duration, ShortestCycle);
    // A looping 0.1 s clip given 10.05 s from its start reports 64 cycles, which leaves 3.65 s and
    // then 0.05 s. A one-shot past its end stops there with Done still false, so its report comes
    // in the next update.
    entry.Time = entry.Loop ? std::fmod(entry.Time, duration) : std::min(entry.Time, duration);
}

void AnimationState::Update(float dtMs)
{
    const double dt = std::max(0.0f, dtMs) / 1000.0;
    ++_busy;
    // In ascending order: a clip that a track 0 callback starts on track 1 is already advanced by
    // this same update.
    for (int track = 0; track < TrackCount; ++track)
    {
        UpdateTrack(track, dt);
    }
    --_busy;
    // A callback may call Update itself; only the outermost call recycles, when no callback is
    // running any more.
    if (_busy == 0)
    {
        for (int32_t index : _freedWhileBusy)
        {
            _entries[static_cast<size_t>(index)].Complete = nullptr;
            _free.push_back(index);
        }
        _freedWhileBusy.clear();
    }
}

void AnimationState::Apply(Skeleton& skeleton) const
{
    // Starting from rest resets the fields that the present clips do not touch; otherwise values
    // from a replaced clip would linger.
    skeleton.SetToSetupPose();
    for (int track = 0; track < TrackCount; ++track)
    {
        const int32_t index = _current[static_cast<size_t>(track)];
        if (index < 0)
        {
            continue;
        }
        const Entry& entry = _entries[static_cast<size_t>(index)];
        // Time can pass the duration of a clip shorter than ShortestCycle, so it is capped here.
        const auto t = static_cast<float>(std::min<double>(entry.Time, entry.Clip->Duration));
        for (const Timeline& timeline : entry.Clip->Timelines)
        {
            ApplyTimeline(timeline, t, skeleton);
        }
    }
    skeleton.UpdateWorldTransform();
}

const ClipData* AnimationState::Current(int track) const
{
    if (!ValidTrack(track) || _current[static_cast<size_t>(track)] < 0)
    {
        return nullptr;
    }
    return _entries[static_cast<size_t>(_current[static_cast<size_t>(track)])].Clip;
}

TrackEntryHandle AnimationState::CurrentEntry(int track)
{
    if (!ValidTrack(track) || _current[static_cast<size_t>(track)] < 0)
    {
        return {};
    }
    const int32_t index = _current[static_cast<size_t>(track)];
    return {this, index, _entries[static_cast<size_t>(index)].Generation};
}

bool AnimationState::IsLooping(int track) const
{
    if (!ValidTrack(track) || _current[static_cast<size_t>(track)] < 0)
    {
        return false;
    }
    return _entries[static_cast<size_t>(_current[static_cast<size_t>(track)])].Loop;
}

float AnimationState::TrackTime(int track) const
{
    if (!ValidTrack(track) || _current[static_cast<size_t>(track)] < 0)
    {
        return 0;
    }
    // A finished one-shot stays at its full length, since UpdateTrack pins Time there.
    return static_cast<float>(_entries[static_cast<size_t>(_current[static_cast<size_t>(track)])].Time);
}

int AnimationState::QueuedCount(int track) const
{
    if (!ValidTrack(track) || _current[static_cast<size_t>(track)] < 0)
    {
        return 0;
    }
    int count = 0;
    for (int32_t i = _entries[static_cast<size_t>(_current[static_cast<size_t>(track)])].Next; i >= 0;
         i = _entries[static_cast<size_t>(i)].Next)
    {
        ++count;
    }
    return count;
}

} // namespace Hearthly::Platform::Animation
