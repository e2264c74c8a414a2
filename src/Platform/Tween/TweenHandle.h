#pragma once

#include "Platform/Tween/Ease.h"
#include "Platform/Tween/TweenValue.h"

#include <cstdint>
#include <functional>

namespace Hearthly::Platform
{

class Tweener;

// A light reference to a pooled tween or sequence. Copyable; it goes stale (every
// call does nothing) once the tween has ended, so keeping one is always safe while
// its Tweener lives. Setters return the handle for chaining:
//   tweener.Move(pos, to, 500).SetEase(Ease::OutBack).OnComplete([] { ... });
class TweenHandle
{
  public:
    TweenHandle() = default;

    // True while the tween exists: running, waiting for its delay, or inside a running sequence.
    bool IsActive() const;

    TweenHandle& SetDelay(float ms);
    TweenHandle& SetEase(Ease ease);
    // count < 0 loops without end (inside a sequence an endless loop counts as one).
    TweenHandle& SetLoops(int count, LoopType type = LoopType::Restart);
    // The start value; without it the tween starts from the value it finds when its delay ends.
    template <typename T> TweenHandle& From(const T& from)
    {
        float raw[3] = {0, 0, 0};
        TweenValue<T>::Read(from, raw);
        return SetFromRaw(raw, TweenValue<T>::Components);
    }
    // The object the tween belongs to, for Tweener::KillTarget. A value tween's default
    // target is the address of the value it animates.
    TweenHandle& SetTarget(const void* target);
    // Runs when the tween reaches its end (or is killed with complete = true).
    TweenHandle& OnComplete(std::function<void()> callback);
    // Runs whenever the tween ends, completed or killed; after OnComplete.
    TweenHandle& OnKill(std::function<void()> callback);

    // Sequences only. The appended tween must be fresh (not started, in no sequence).
    // Append: after everything in the sequence; Join: together with the last appended;
    // Insert: at a fixed time from the sequence's start.
    TweenHandle& Append(const TweenHandle& tween);
    TweenHandle& Join(const TweenHandle& tween);
    TweenHandle& Insert(float atMs, const TweenHandle& tween);
    TweenHandle& AppendInterval(float ms);
    TweenHandle& AppendCallback(std::function<void()> callback);

    // Stops the tween (a tween inside a sequence stops its whole sequence). With
    // complete, it first jumps to its end and runs OnComplete; OnKill runs either way.
    void Kill(bool complete = false);
    // Delay plus every loop; negative when it loops without end.
    float TotalDurationMs() const;

    friend bool operator==(const TweenHandle&, const TweenHandle&) = default;

  private:
    friend class Tweener;
    TweenHandle(Tweener* tweener, int32_t index, uint32_t generation)
        : _tweener(tweener), _index(index), _generation(generation)
    {
    }
    TweenHandle& SetFromRaw(const float* values, int components);

    Tweener* _tweener = nullptr;
    int32_t _index = -1;
    uint32_t _generation = 0;
};

} // namespace Hearthly::Platform
