/*
 * Forwards calls on a handle to the pooled node it names. The methods look the node up again by
 * index and generation, so a handle whose tween has ended finds nothing and changes nothing.
 * Setters write straight into the node; those that alter its length then have the Tweener
 * recompute the sequences above it. The sequence methods differ mainly in the start time they pass
 * to AddChild.
 */
#include "Platform/Tween/TweenHandle.h"

#include "Platform/Tween/Tweener.h"

#include <algorithm>
#include <limits>

namespace Hearthly::Platform
{

bool TweenHandle::IsActive() const
{
    return _tweener && _tweener->Get(_index, _generation);
}

TweenHandle& TweenHandle::SetDelay(float ms)
{
    if (auto* node = _tweener ? _tweener->Get(_index, _generation) : nullptr)
    {
        node->DelayMs = std::max(0.0f, ms);
        // A tween in a sequence adds its delay to the parent's content, so the lengths above it
        // must follow. For a top-level tween Parent is -1 and this does nothing.
        _tweener->RecomputeDuration(node->Parent);
    }
    return *this;
}

TweenHandle& TweenHandle::SetEase(Ease ease)
{
    if (auto* node = _tweener ? _tweener->Get(_index, _generation) : nullptr)
    {
        node->Easing = ease;
    }
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int count, LoopType type)
{
    if (auto* node = _tweener ? _tweener->Get(_index, _generation) : nullptr)
    {
        // A count of 0 becomes 1. A negative count stays endless only at the top level, because an
        // endless child would give its sequence an infinite length.
        node->Loops = count < 0 ? (node->Parent >= 0 ? 1 : -1) : std::max(count, 1);
        node->Loop = type;
        _tweener->RecomputeDuration(node->Parent);
    }
    return *this;
}

TweenHandle& TweenHandle::SetFromRaw(const float* values, int components)
{
    if (auto* node = _tweener ? _tweener->Get(_index, _generation) : nullptr)
    {
        if (node->NodeKind == Tweener::Kind::Value || node->NodeKind == Tweener::Kind::Setter)
        {
            std::copy(values, values + std::min(components, node->Components), node->From);
            // With HasFrom set, ApplyValue skips reading the current value and would otherwise
            // overwrite these numbers at the first play.
            node->HasFrom = true;
        }
    }
    return *this;
}

TweenHandle& TweenHandle::SetTarget(const void* target)
{
    if (auto* node = _tweener ? _tweener->Get(_index, _generation) : nullptr)
    {
        node->Key = target;
    }
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback)
{
    if (auto* node = _tweener ? _tweener->Get(_index, _generation) : nullptr)
    {
        node->Completed = std::move(callback);
    }
    return *this;
}

TweenHandle& TweenHandle::OnKill(std::function<void()> callback)
{
    if (auto* node = _tweener ? _tweener->Get(_index, _generation) : nullptr)
    {
        node->Killed = std::move(callback);
    }
    return *this;
}

TweenHandle& TweenHandle::Append(const TweenHandle& tween)
{
    auto* node = _tweener ? _tweener->Get(_index, _generation) : nullptr;
    // The order matters: CanAdopt indexes the pool without checks, so the tween must first be
    // known to be alive and in the same Tweener.
    if (node && node->NodeKind == Tweener::Kind::Sequence && tween._tweener == _tweener &&
        _tweener->Get(tween._index, tween._generation) && _tweener->CanAdopt(_index, tween._index))
    {
        // Read before AddChild, which lengthens the sequence. After 300 ms of content, a 200 ms
        // tween starts at 300 and the length becomes 500; a Join after it also starts at 300.
        const double start = node->DurationMs;
        node->LastAppendStart = start;
        _tweener->AddChild(_index, tween._index, start);
    }
    return *this;
}

TweenHandle& TweenHandle::Join(const TweenHandle& tween)
{
    auto* node = _tweener ? _tweener->Get(_index, _generation) : nullptr;
    if (node && node->NodeKind == Tweener::Kind::Sequence && tween._tweener == _tweener &&
        _tweener->Get(tween._index, tween._generation) && _tweener->CanAdopt(_index, tween._index))
    {
        _tweener->AddChild(_index, tween._index, node->LastAppendStart);
    }
    return *this;
}

TweenHandle& TweenHandle::Insert(float atMs, const TweenHandle& tween)
{
    auto* node = _tweener ? _tweener->Get(_index, _generation) : nullptr;
    if (node && node->NodeKind == Tweener::Kind::Sequence && tween._tweener == _tweener &&
        _tweener->Get(tween._index, tween._generation) && _tweener->CanAdopt(_index, tween._index))
    {
        _tweener->AddChild(_index, tween._index, std::max(0.0f, atMs));
    }
    return *this;
}

TweenHandle& TweenHandle::AppendInterval(float ms)
{
    auto* node = _tweener ? _tweener->Get(_index, _generation) : nullptr;
    if (node && node->NodeKind == Tweener::Kind::Sequence)
    {
        // The interval has no node, just an end time that the length may not fall below: 300 ms of
        // content plus 200 puts the next Append at 500. LastAppendStart is untouched, so Join
        // still pairs with the last appended tween.
        node->IntervalEnd = node->DurationMs + std::max(0.0f, ms);
        _tweener->RecomputeDuration(_index);
    }
    return *this;
}

TweenHandle& TweenHandle::AppendCallback(std::function<void()> callback)
{
    auto* node = _tweener ? _tweener->Get(_index, _generation) : nullptr;
    if (node && node->NodeKind == Tweener::Kind::Sequence)
    {
        // DelayedCall makes a top-level tween, adopted at once as a child of zero length. It
        // counts as the last appended, so a following Join starts at the callback's time.
        Append(_tweener->DelayedCall(0, std::move(callback)));
    }
    return *this;
}

void TweenHandle::Kill(bool complete)
{
    if (_tweener)
    {
        _tweener->KillNode(_index, _generation, complete);
    }
}

float TweenHandle::TotalDurationMs() const
{
    const auto* node = _tweener ? _tweener->Get(_index, _generation) : nullptr;
    if (!node)
    {
        return 0;
    }
    const double total = _tweener->TotalOf(*node);
    return total == std::numeric_limits<double>::infinity() ? -1.0f : static_cast<float>(total);
}

} // namespace Hearthly::Platform
