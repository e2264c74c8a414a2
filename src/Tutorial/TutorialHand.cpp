/*
 * Turns a start time, two world points and a speed into a looping position for the pointing hand.
 * ShowAt and Move only record the state, and PositionAt derives the place from the time it is
 * given, so no per-frame step is needed but callers must pass the same clock to all three.
 */
#include "Tutorial/TutorialHand.h"

#include <algorithm>
#include <cmath>

namespace Hearthly::Merge
{

void TutorialHand::ShowAt(Platform::CellPosition cell, Platform::Vector3 world, Gesture gesture, int64_t nowMs)
{
    _visible = true;
    _gesture = gesture;
    _fromCell = _toCell = cell;
    _from = _to = world;
    _startMs = nowMs;
    // Zero marks a standing hand: IsMoving turns false and PositionAt returns _to.
    _durationMs = 0;
}

void TutorialHand::Move(Platform::CellPosition fromCell, Platform::Vector3 from, Platform::CellPosition toCell,
                        Platform::Vector3 to, float speed, int64_t nowMs)
{
    _visible = true;
    _gesture = Gesture::Merge;
    _fromCell = fromCell;
    _toCell = toCell;
    _from = from;
    _to = to;
    _startMs = nowMs;
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    // Neither a still hand nor a zero-length path may divide by zero.
    if (!(speed > 0.0f) || !(distance > 0.0f) || !std::isfinite(distance / speed))
    {
        _durationMs = 0;
        _from = to;
        return;
    }
    const double ms = static_cast<double>(distance) / static_cast<double>(speed) * 1000.0;
    // A distance of 3 at speed 2 gives 1500 ms. Less than 1 ms is raised to 1, since a truncated 0
    // would read as standing.
    _durationMs = ms < 1.0 ? 1 : static_cast<int64_t>(std::min(ms, 3.6e6));
}

Platform::Vector3 TutorialHand::PositionAt(int64_t nowMs) const
{
    if (_durationMs <= 0)
    {
        return _to;
    }
    const int64_t elapsed = nowMs > _startMs ? nowMs - _startMs : 0;
    // With a pass of 1500 ms, 1800 ms elapsed leaves 300, so t is 0.2.
    const float t = static_cast<float>(elapsed % _durationMs) / static_cast<float>(_durationMs);
    return {_from.x + (_to.x - _from.x) * t, _from.y + (_to.y - _from.y) * t, _from.z + (_to.z - _from.z) * t};
}

std::string_view TutorialHand::GestureName(Gesture gesture)
{
    switch (gesture)
    {
    case Gesture::DoubleTap: return "double_tap";
    case Gesture::Merge: return "merge";
    case Gesture::SingleTap: return "single_tap";
    case Gesture::ToStorage: return "to_storage";
    }
    return "double_tap";
}

} // namespace Hearthly::Merge
