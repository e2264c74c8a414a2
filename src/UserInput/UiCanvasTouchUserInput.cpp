/*
 * Turns raw touch events into press, drag, release and pinch events, using a map of the pointers
 * that are down. The map's size selects the gesture: one pointer drags, two or more pinch. A
 * pointer must go down here before its moves or release count, and the pinch distance is carried
 * from one step to the next.
 */
#include "UserInput/UiCanvasTouchUserInput.h"

#include <array>
#include <utility>

namespace Hearthly::Merge
{

void UiCanvasTouchUserInput::OnPointerEvent(const Platform::PointerEvent& event)
{
    switch (event.Phase)
    {
    case Platform::PointerPhase::Down: PointerDown(event); break;
    case Platform::PointerPhase::Up:
    case Platform::PointerPhase::Cancel: PointerUp(event); break;
    case Platform::PointerPhase::Move: Drag(event); break;
    }
}

void UiCanvasTouchUserInput::PointerDown(const Platform::PointerEvent& event)
{
    _pointers[event.PointerId] = event.Position;
    const auto count = static_cast<int32_t>(_pointers.size());
    if (count >= 2)
    {
        static constexpr std::array<std::pair<int32_t, int32_t>, 3> Pairs{{{0, 1}, {0, 2}, {1, 2}}};
        for (const auto& [first, second] : Pairs)
        {
            const auto a = _pointers.find(first);
            const auto b = _pointers.find(second);
            if (a != _pointers.end() && b != _pointers.end())
            {
                // Gives the pinch its starting distance, so the first move reports a change from
                // here.
                _previousZoom = Platform::Distance(a->second, b->second);
                break;
            }
        }
        // A second finger ends the first finger's press as if it had been lifted.
        for (int32_t k = 0; k <= count - 2; ++k)
        {
            if (const auto found = _pointers.find(k); found != _pointers.end())
            {
                InvokePointerUpEvent(found->second);
            }
        }
    }
    if (_pointers.size() == 1)
    {
        InvokePointerDownEvent(event.Position);
    }
}

void UiCanvasTouchUserInput::PointerUp(const Platform::PointerEvent& event)
{
    if (_pointers.erase(event.PointerId) == 0)
    {
        // A release of a pointer that never went down here (it went down outside the window).
        return;
    }
    // Lifting one finger of a pinch raises nothing. The finger that stays goes back to dragging
    // without a new press event.
    if (_pointers.empty())
    {
        InvokePointerUpEvent(event.Position);
    }
}

void UiCanvasTouchUserInput::Drag(const Platform::PointerEvent& event)
{
    const auto found = _pointers.find(event.PointerId);
    if (found == _pointers.end())
    {
        // Hover moves of a mouse and moves of pointers that are not down carry nothing.
        return;
    }
    // Stored before the distance is measured, so the pinch uses this finger's new position.
    found->second = event.Position;
    if (_pointers.size() >= 2)
    {
        // The map is ordered by pointer id, so the two lowest ids form the pinch; further fingers
        // don't affect the distance.
        auto it = _pointers.begin();
        const Platform::Vector2 first = it->second;
        const Platform::Vector2 second = (++it)->second;
        const float distance = Platform::Distance(first, second);
        if (_previousZoom > 0.0f)
        {
            // Fingers moving from 200 to 250 pixels apart raise (250 - 200) / 100 = 0.5; moving
            // closer gives a negative step.
            InvokeScaleEvent((distance - _previousZoom) / PinchDivisor);
        }
        _previousZoom = distance;
        return;
    }
    InvokeMoveEvent(event.Position, event.Delta * MoveDeltaFactor);
}

} // namespace Hearthly::Merge
