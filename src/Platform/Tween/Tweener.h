#pragma once

#include "Platform/Tween/Ease.h"
#include "Platform/Tween/TweenHandle.h"
#include "Platform/Tween/TweenValue.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

namespace Hearthly::Platform
{

class ILog;

// Value animations driven by the frame loop: Update(dtMs) once per frame moves every
// running tween forward. Tweens write straight into the value they were given, so the
// value must outlive the tween: an owner that dies first calls KillTarget(itself or
// the value). Tweens live in a pool that only grows: once it has grown to the largest
// number of tweens alive at one time, creating tweens and updating them allocates
// nothing (callbacks whose captures fit std::function's small buffer included).
class Tweener
{
  public:
    // A callback that throws stops its own tween only; the failure goes to log when given.
    explicit Tweener(ILog* log = nullptr, size_t reserve = 64);
    Tweener(const Tweener&) = delete;
    Tweener& operator=(const Tweener&) = delete;

    // Animates value from where it is when the tween starts to `to`.
    template <typename T> TweenHandle To(T& value, const T& to, float durationMs)
    {
        float raw[3] = {0, 0, 0};
        TweenValue<T>::Read(to, raw);
        return CreateValue(&value, &WriteValue<T>, &ReadValue<T>, TweenValue<T>::Components, raw, durationMs);
    }
    TweenHandle Move(Vector3& position, Vector3 to, float durationMs) { return To(position, to, durationMs); }
    TweenHandle Move(Vector2& position, Vector2 to, float durationMs) { return To(position, to, durationMs); }
    TweenHandle Scale(float& scale, float to, float durationMs) { return To(scale, to, durationMs); }
    TweenHandle Scale(Vector3& scale, Vector3 to, float durationMs) { return To(scale, to, durationMs); }
    TweenHandle Fade(float& alpha, float to, float durationMs) { return To(alpha, to, durationMs); }
    // Animates a number from `from` to `to` through a setter (for values that are not plain fields).
    TweenHandle To(std::function<void(float)> setter, float from, float to, float durationMs);
    // Runs callback once after ms.
    TweenHandle DelayedCall(float ms, std::function<void()> callback);
    // An empty sequence; fill it with Append, Join, Insert, AppendInterval, AppendCallback.
    TweenHandle Sequence();

    // Moves every running tween forward by dtMs (negative counts as 0). Tweens created
    // during the update (by callbacks) start with the next one.
    void Update(float dtMs);

    // Stops every tween that animates or belongs to target, and the sequences holding
    // them. Returns how many top-level tweens were stopped.
    int KillTarget(const void* target, bool complete = false);
    void KillAll(bool complete = false);
    bool IsTweening(const void* target) const;

    // Top-level tweens and sequences alive.
    size_t ActiveCount() const;
    // Tween objects the pool holds (alive or free).
    size_t PoolSize() const { return _nodes.size(); }

  private:
    friend class TweenHandle;

    enum class Kind : uint8_t
    {
        Value,
        Setter,
        Interval,
        Sequence,
    };

    using WriteFn = void (*)(void*, const float*);
    using ReadFn = void (*)(const void*, float*);

    struct Node
    {
        uint32_t Generation = 1;
        bool Alive = false;
        Kind NodeKind = Kind::Value;
        Ease Easing = Ease::Linear;
        LoopType Loop = LoopType::Restart;
        int Loops = 1;
        float DelayMs = 0;
        double DurationMs = 0; // one loop; for a sequence, its content
        // Tree of a sequence.
        int32_t Parent = -1;
        int32_t FirstChild = -1;
        int32_t LastChild = -1;
        int32_t Next = -1;
        double StartInParent = 0;
        double LastAppendStart = 0;
        double IntervalEnd = 0;   // end of the last AppendInterval
        double LastContentT = -1; // a sequence's content time last played
        // Playback.
        double Elapsed = 0; // top-level only
        double LastT = -1;  // local time last applied (inside a sequence)
        long LastLoop = 0;
        bool Fired = false; // end reached in the current pass of the parent
        bool Started = false;
        // Value.
        void* Target = nullptr;
        const void* Key = nullptr;
        WriteFn Write = nullptr;
        ReadFn Read = nullptr;
        int Components = 0;
        bool HasFrom = false;
        float From[3] = {0, 0, 0};
        float To[3] = {0, 0, 0};
        std::function<void(float)> Setter;
        std::function<void()> Completed;
        std::function<void()> Killed;
    };

    struct ActiveEntry
    {
        int32_t Index;
        uint32_t Generation;
    };

    template <typename T> static void WriteValue(void* target, const float* values)
    {
        TweenValue<T>::Write(*static_cast<T*>(target), values);
    }
    template <typename T> static void ReadValue(const void* target, float* values)
    {
        TweenValue<T>::Read(*static_cast<const T*>(target), values);
    }

    int32_t Allocate(Kind kind);
    TweenHandle CreateValue(void* target, WriteFn write, ReadFn read, int components, const float* to,
                            float durationMs);
    Node* Get(int32_t index, uint32_t generation);
    const Node* Get(int32_t index, uint32_t generation) const;
    TweenHandle HandleOf(int32_t index) { return TweenHandle(this, index, _nodes[index].Generation); }
    int32_t RootOf(int32_t index) const;
    double TotalOf(const Node& node) const;
    bool IsRootAlive(int32_t root, uint32_t generation) const;

    // Plays a node to its local time t (clamped by the caller). Returns false when a
    // callback stopped the root meanwhile.
    bool Goto(int32_t index, double t, int32_t root, uint32_t rootGeneration);
    bool PlayChildren(int32_t index, double t, bool forward, int32_t root, uint32_t rootGeneration);
    void ResetPass(int32_t sequence);
    bool ApplyValue(Node& node, double progress, int32_t root, uint32_t rootGeneration);
    template <typename F> bool Guarded(F&& call, int32_t root, uint32_t rootGeneration);
    void Finish(int32_t root, bool complete, bool jumpToEnd);
    void Release(int32_t index);
    void ReleaseTree(int32_t index);
    void FlushFreed();
    bool CanAdopt(int32_t sequence, int32_t child) const;
    void AddChild(int32_t sequence, int32_t child, double start);
    void RecomputeDuration(int32_t sequence);
    void KillNode(int32_t index, uint32_t generation, bool complete);

    ILog* _log;
    std::deque<Node> _nodes; // a deque keeps nodes in place while callbacks create more
    std::vector<int32_t> _free;
    std::vector<int32_t> _freedWhileBusy;
    std::vector<ActiveEntry> _active;
    int _busy = 0; // updates and callbacks in progress: freed nodes wait until it is 0
};

} // namespace Hearthly::Platform
