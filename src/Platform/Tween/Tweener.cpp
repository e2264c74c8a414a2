/*
 * Runs tweens as nodes in a pool, addressed by index and generation. Creation takes a node and
 * queues it in _active; Update advances the clock of each root, Goto turns that time into a loop
 * and a progress, and PlayChildren does the same for a sequence's members, down to ApplyValue,
 * which delivers the value. Tweens end through Finish and Release. Callbacks may create or kill
 * tweens in the middle of this, so released nodes are recycled once _busy is back to 0, and the
 * playing functions return false when the root is gone, after which callers must stop.
 */
#include "Platform/Tween/Tweener.h"

#include "Platform/ILog.h"
#include "Platform/Tween/Easing.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>

namespace Hearthly::Platform
{

namespace
{
// Infinity needs no special case in Update: the clamp to the total leaves the elapsed time alone,
// and the end is never reached.
constexpr double Endless = std::numeric_limits<double>::infinity();
}

Tweener::Tweener(ILog* log, size_t reserve) : _log(log)
{
    _free.reserve(reserve);
    _freedWhileBusy.reserve(reserve);
    _active.reserve(reserve);
    // The nodes themselves too, so that play up to that many tweens at once allocates nothing;
    // the lowest index is handed out first.
    _nodes.resize(reserve);
    for (size_t i = reserve; i > 0; --i)
    {
        _free.push_back(static_cast<int32_t>(i - 1));
    }
}

// Sets just these two fields: a reused node was already reset to its defaults by FlushFreed, with
// its Generation kept.
int32_t Tweener::Allocate(Kind kind)
{
    int32_t index;
    if (!_free.empty())
    {
        index = _free.back();
        _free.pop_back();
    }
    else
    {
        index = static_cast<int32_t>(_nodes.size());
        _nodes.emplace_back();
    }
    Node& node = _nodes[index];
    node.Alive = true;
    node.NodeKind = kind;
    return index;
}

TweenHandle Tweener::CreateValue(void* target, WriteFn write, ReadFn read, int components, const float* to,
                                 float durationMs)
{
    const int32_t index = Allocate(Kind::Value);
    Node& node = _nodes[index];
    node.Target = target;
    // Key is what KillTarget and IsTweening match, Target is where values are written. SetTarget
    // changes the first without redirecting the second.
    node.Key = target;
    node.Write = write;
    node.Read = read;
    node.Components = components;
    node.DurationMs = std::max(0.0f, durationMs);
    std::copy(to, to + components, node.To);
    _active.push_back({index, node.Generation});
    return HandleOf(index);
}

TweenHandle Tweener::To(std::function<void(float)> setter, float from, float to, float durationMs)
{
    const int32_t index = Allocate(Kind::Setter);
    Node& node = _nodes[index];
    node.Setter = std::move(setter);
    node.Components = 1;
    // There is no Read function to fetch a start value through a setter, so the given one is fixed
    // here.
    node.HasFrom = true;
    node.From[0] = from;
    node.To[0] = to;
    node.DurationMs = std::max(0.0f, durationMs);
    _active.push_back({index, node.Generation});
    return HandleOf(index);
}

// An Interval has no value to play. The callback is stored as the node's ordinary Completed, so
// Finish runs it for a top-level call and PlayChildren for one inside a sequence.
TweenHandle Tweener::DelayedCall(float ms, std::function<void()> callback)
{
    const int32_t index = Allocate(Kind::Interval);
    Node& node = _nodes[index];
    node.DurationMs = std::max(0.0f, ms);
    node.Completed = std::move(callback);
    _active.push_back({index, node.Generation});
    return HandleOf(index);
}

TweenHandle Tweener::Sequence()
{
    const int32_t index = Allocate(Kind::Sequence);
    _active.push_back({index, _nodes[index].Generation});
    return HandleOf(index);
}

Tweener::Node* Tweener::Get(int32_t index, uint32_t generation)
{
    if (index < 0 || static_cast<size_t>(index) >= _nodes.size())
    {
        return nullptr;
    }
    Node& node = _nodes[index];
    // Generation rises when a node is released, so a handle to the earlier tween fails here even
    // after the index has been given to a new one.
    return node.Alive && node.Generation == generation ? &node : nullptr;
}

const Tweener::Node* Tweener::Get(int32_t index, uint32_t generation) const
{
    return const_cast<Tweener*>(this)->Get(index, generation);
}

int32_t Tweener::RootOf(int32_t index) const
{
    while (_nodes[index].Parent >= 0)
    {
        index = _nodes[index].Parent;
    }
    return index;
}

double Tweener::TotalOf(const Node& node) const
{
    if (node.Loops < 0)
    {
        return Endless;
    }
    // The delay counts once, before the first loop: 100 ms of delay and 3 loops of 200 ms make
    // 700.
    return node.DelayMs + node.DurationMs * node.Loops;
}

bool Tweener::IsRootAlive(int32_t root, uint32_t generation) const
{
    return Get(root, generation) != nullptr;
}

// Runs a user callback with _busy raised, so the node holding the function is not reset while it
// executes. An exception is logged and releases the whole root without its Completed. The result
// tells whether the root still lives, since the callback may also have killed it.
template <typename F> bool Tweener::Guarded(F&& call, int32_t root, uint32_t rootGeneration)
{
    ++_busy;
    bool failed = false;
    try
    {
        call();
    }
    catch (const std::exception& e)
    {
        failed = true;
        if (_log)
        {
            _log->Error(std::string("A tween callback failed: ") + e.what());
        }
    }
    catch (...)
    {
        failed = true;
        if (_log)
        {
            _log->Error("A tween callback failed");
        }
    }
    --_busy;
    if (failed && IsRootAlive(root, rootGeneration))
    {
        Release(root);
    }
    return IsRootAlive(root, rootGeneration);
}

bool Tweener::ApplyValue(Node& node, double progress, int32_t root, uint32_t rootGeneration)
{
    // The start value is read at the first play, not at creation. ResetPass leaves Started set, so
    // later passes of a sequence reuse the same start instead of reading a value the tween itself
    // has moved.
    if (!node.Started)
    {
        if (!node.HasFrom && node.Read)
        {
            node.Read(node.Target, node.From);
        }
        node.Started = true;
    }
    const float eased = Easing::Evaluate(node.Easing, static_cast<float>(progress));
    float values[3];
    for (int i = 0; i < node.Components; ++i)
    {
        values[i] = node.From[i] + (node.To[i] - node.From[i]) * eased;
    }
    if (node.NodeKind == Kind::Setter)
    {
        return !node.Setter || Guarded([&node, v = values[0]] { node.Setter(v); }, root, rootGeneration);
    }
    node.Write(node.Target, values);
    return true;
}

// Splits local time into a loop number and a fraction of it. With a delay of 100, a duration of
// 200 and 3 loops, t = 450 gives position 1.75: loop 1, fraction 0.75, or progress 0.25 under
// Yoyo. During the delay the value is left untouched.
bool Tweener::Goto(int32_t index, double t, int32_t root, uint32_t rootGeneration)
{
    Node& node = _nodes[index];
    if (node.NodeKind == Kind::Interval || t < node.DelayMs)
    {
        return true;
    }
    const double local = t - node.DelayMs;
    const double duration = node.DurationMs;
    long loop = 0;
    double fraction = 1;
    if (duration > 0)
    {
        const double position = local / duration;
        loop = static_cast<long>(std::floor(position));
        fraction = position - static_cast<double>(loop);
        if (node.Loops >= 0 && loop >= node.Loops)
        {
            // The exact end would otherwise open one loop too many: position 3 of 3 loops is loop
            // 3, fraction 0, and becomes loop 2, fraction 1.
            loop = std::max(node.Loops - 1, 0);
            fraction = 1;
        }
    }
    else
    {
        // A zero duration cannot be divided by, so the tween goes straight to the end of its last
        // loop. With Yoyo and 2 loops that end is the start value.
        loop = std::max(node.Loops - 1, 0);
    }
    const bool backwards = node.Loop == LoopType::Yoyo && loop % 2 == 1;
    const double progress = backwards ? 1 - fraction : fraction;

    if (node.NodeKind != Kind::Sequence)
    {
        return ApplyValue(node, progress, root, rootGeneration);
    }

    if (loop != node.LastLoop)
    {
        // Finish the pass that just ended first, so a long frame skips no callback.
        if (node.LastContentT >= 0)
        {
            // The direction comes from LastLoop, the pass being left, not from the new loop: a
            // backward pass ends at content time 0, a forward one at the full duration.
            const bool lastBackwards = node.Loop == LoopType::Yoyo && node.LastLoop % 2 == 1;
            if (!PlayChildren(index, lastBackwards ? 0 : duration, !lastBackwards, root, rootGeneration))
            {
                return false;
            }
        }
        ResetPass(index);
        node.LastLoop = loop;
    }
    if (!PlayChildren(index, progress * duration, !backwards, root, rootGeneration))
    {
        return false;
    }
    node.LastContentT = progress * duration;
    return true;
}

// Plays the children at the sequence's content time t, in the order they were added, not by start
// time. One that starts at 300 and lasts 200 gets local time 350 at t = 650, clamped to 200, so it
// lands on its end value.
bool Tweener::PlayChildren(int32_t index, double t, bool forward, int32_t root, uint32_t rootGeneration)
{
    for (int32_t c = _nodes[index].FirstChild; c >= 0; c = _nodes[c].Next)
    {
        Node& child = _nodes[c];
        double local = t - child.StartInParent;
        if (local < 0)
        {
            continue;
        }
        const double total = TotalOf(child);
        local = std::min(local, total);
        // A finished child keeps the same clamped time, so it is not written again each frame and
        // does not override a later child on the same value.
        if (local != child.LastT)
        {
            child.LastT = local;
            if (!Goto(c, local, root, rootGeneration))
            {
                return false;
            }
        }
        if (forward && !child.Fired && local >= total)
        {
            // Set before the call: if the callback kills the sequence with complete, the children
            // are played again, and this keeps the callback from running twice in the pass.
            child.Fired = true;
            if (child.Completed && !Guarded([&child] { child.Completed(); }, root, rootGeneration))
            {
                return false;
            }
        }
    }
    return true;
}

void Tweener::ResetPass(int32_t sequence)
{
    for (int32_t c = _nodes[sequence].FirstChild; c >= 0; c = _nodes[c].Next)
    {
        Node& child = _nodes[c];
        child.Fired = false;
        // No local time equals -1, so each child is applied again in the new pass even if its time
        // matches the last one. Nested sequences are reset too, as their own loops start over.
        child.LastT = -1;
        if (child.NodeKind == Kind::Sequence)
        {
            child.LastLoop = 0;
            child.LastContentT = -1;
            ResetPass(c);
        }
    }
}

void Tweener::Update(float dtMs)
{
    const double dt = dtMs > 0 ? dtMs : 0;
    ++_busy;
    const size_t count = _active.size();
    for (size_t i = 0; i < count; ++i)
    {
        // Copied rather than referenced: a callback that creates a tween pushes to _active, which
        // may move its storage.
        const ActiveEntry entry = _active[i];
        Node* node = Get(entry.Index, entry.Generation);
        // An adopted tween can still be listed here from its creation. Its sequence plays it, so
        // advancing it here as well would move it twice.
        if (!node || node->Parent >= 0)
        {
            continue;
        }
        node->Elapsed += dt;
        const double total = TotalOf(*node);
        // The clamp makes the last step land on the end: 490 ms plus a 33 ms frame plays 500 of
        // 500, not 523. That is why Finish below is told not to jump.
        if (!Goto(entry.Index, std::min(node->Elapsed, total), entry.Index, entry.Generation))
        {
            continue;
        }
        if (node->Elapsed >= total)
        {
            Finish(entry.Index, true, false);
        }
    }
    --_busy;
    // Entries are removed after the loop, because erasing during it would shift those not yet
    // visited.
    std::erase_if(_active,
                  [this](const ActiveEntry& e)
                  {
                      const Node* node = Get(e.Index, e.Generation);
                      return !node || node->Parent >= 0;
                  });
    FlushFreed();
}

// Ends a root, optionally playing it to its end and running Completed first. The tween is still
// alive during Completed, so that callback may kill it; the generation kept here reveals this, and
// the second release is skipped.
void Tweener::Finish(int32_t root, bool complete, bool jumpToEnd)
{
    const uint32_t generation = _nodes[root].Generation;
    if (complete)
    {
        Node& node = _nodes[root];
        // An endless tween completes at the end of one pass.
        if (node.Loops < 0)
        {
            node.Loops = 1;
        }
        if (jumpToEnd && !Goto(root, TotalOf(node), root, generation))
        {
            return;
        }
        if (node.Completed && !Guarded([&node] { node.Completed(); }, root, generation))
        {
            return;
        }
    }
    if (IsRootAlive(root, generation))
    {
        Release(root);
    }
}

void Tweener::Release(int32_t index)
{
    // Nothing is freed until the whole tree is released and its callbacks have run.
    ++_busy;
    ReleaseTree(index);
    --_busy;
    FlushFreed();
}

// Marks the node dead and raises its Generation before any Killed callback, so a callback that
// kills the same handle finds nothing to do. Children's callbacks run before their parent's. The
// walk relies on Next staying intact, which holds because nodes are not reset while Release keeps
// _busy raised.
void Tweener::ReleaseTree(int32_t index)
{
    Node& node = _nodes[index];
    if (!node.Alive)
    {
        return;
    }
    node.Alive = false;
    ++node.Generation;
    for (int32_t c = node.FirstChild; c >= 0; c = _nodes[c].Next)
    {
        ReleaseTree(c);
    }
    if (node.Killed)
    {
        // Guarded is not used because the root is already dead. Catching here lets the rest of the
        // tree be released after one callback fails.
        try
        {
            node.Killed();
        }
        catch (const std::exception& e)
        {
            if (_log)
            {
                _log->Error(std::string("A tween callback failed: ") + e.what());
            }
        }
        catch (...)
        {
            if (_log)
            {
                _log->Error("A tween callback failed");
            }
        }
    }
    // The node's functions may be the ones executing right now: it is freed later.
    _freedWhileBusy.push_back(index);
}

void Tweener::FlushFreed()
{
    if (_busy > 0)
    {
        return;
    }
    for (const int32_t index : _freedWhileBusy)
    {
        Node& node = _nodes[index];
        const uint32_t generation = node.Generation;
        node = Node{};
        // Node{} would put Generation back to 1, and an old handle of generation 1 would match the
        // next tween at this index.
        node.Generation = generation;
        _free.push_back(index);
    }
    _freedWhileBusy.clear();
}

void Tweener::KillNode(int32_t index, uint32_t generation, bool complete)
{
    // This check must come first, as RootOf indexes the pool without checking and a stale index
    // may belong to another tween.
    if (!Get(index, generation))
    {
        return;
    }
    Finish(RootOf(index), complete, true);
    FlushFreed();
}

int Tweener::KillTarget(const void* target, bool complete)
{
    // Sequences and delayed calls have a null Key unless SetTarget gives them one, so null would
    // match them all.
    if (!target)
    {
        return 0;
    }
    int killed = 0;
    for (size_t i = 0; i < _nodes.size(); ++i)
    {
        const Node& node = _nodes[i];
        if (node.Alive && node.Key == target)
        {
            // This kills the whole tree, so other members with the same target are no longer alive
            // when the loop reaches them, and a sequence counts once.
            Finish(RootOf(static_cast<int32_t>(i)), complete, true);
            ++killed;
        }
    }
    FlushFreed();
    return killed;
}

void Tweener::KillAll(bool complete)
{
    for (size_t i = 0; i < _nodes.size(); ++i)
    {
        // Children are passed over because they end with their root.
        if (_nodes[i].Alive && _nodes[i].Parent < 0)
        {
            Finish(static_cast<int32_t>(i), complete, true);
        }
    }
    FlushFreed();
}

bool Tweener::IsTweening(const void* target) const
{
    return target && std::any_of(_nodes.begin(), _nodes.end(),
                                 [target](const Node& n) { return n.Alive && n.Key == target; });
}

size_t Tweener::ActiveCount() const
{
    return static_cast<size_t>(
        std::count_if(_nodes.begin(), _nodes.end(), [](const Node& n) { return n.Alive && n.Parent < 0; }));
}

bool Tweener::CanAdopt(int32_t sequence, int32_t child) const
{
    const Node& c = _nodes[child];
    // Elapsed alone is not enough: an Update of 0 ms already plays the tween and sets Started
    // while Elapsed stays 0.
    if (child == sequence || c.Parent >= 0 || c.Elapsed > 0 || c.Started)
    {
        return false;
    }
    // No cycles: the child may not hold the sequence.
    for (int32_t p = sequence; p >= 0; p = _nodes[p].Parent)
    {
        if (p == child)
        {
            return false;
        }
    }
    return true;
}

// Links the child at the tail of the sequence's list. Its _active entry is left in place, and
// Update drops it once Parent is set. An endless child is cut to one loop to keep the sequence's
// length finite.
void Tweener::AddChild(int32_t sequence, int32_t child, double start)
{
    Node& c = _nodes[child];
    Node& s = _nodes[sequence];
    if (c.Loops < 0)
    {
        c.Loops = 1;
    }
    c.Parent = sequence;
    c.StartInParent = start;
    if (s.LastChild >= 0)
    {
        _nodes[s.LastChild].Next = child;
    }
    else
    {
        s.FirstChild = child;
    }
    s.LastChild = child;
    RecomputeDuration(sequence);
}

// Works from the given sequence up to the root, as a longer inner sequence lengthens those around
// it. Lengths are rebuilt from scratch, so they can also shrink: an interval ending at 500 and a
// child of 400 starting at 300 give 700. Start times stay put, so a delay raised late can make a
// tween overlap those appended after it.
void Tweener::RecomputeDuration(int32_t sequence)
{
    for (int32_t s = sequence; s >= 0; s = _nodes[s].Parent)
    {
        Node& node = _nodes[s];
        if (node.NodeKind != Kind::Sequence)
        {
            continue;
        }
        double end = node.IntervalEnd;
        for (int32_t c = node.FirstChild; c >= 0; c = _nodes[c].Next)
        {
            end = std::max(end, _nodes[c].StartInParent + TotalOf(_nodes[c]));
        }
        node.DurationMs = end;
    }
}

} // namespace Hearthly::Platform
