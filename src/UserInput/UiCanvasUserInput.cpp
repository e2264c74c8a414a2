/*
 * Filters raw input and hands it to the variant in use. Feed drops events while the element is off
 * or when a coordinate is not finite, then calls the variant's pointer or scroll handler. The
 * handler answers by calling the Invoke methods, which raise the events that subscribers see.
 */
#include "UserInput/UiCanvasUserInput.h"

#include <cmath>

namespace Hearthly::Merge
{

namespace
{

// One NaN or infinite axis is enough to reject the whole vector.
bool IsFinite(Platform::Vector2 v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}

} // namespace

void UiCanvasUserInput::Feed(const Platform::InputEvent& event)
{
    if (!_isEnabled)
    {
        return;
    }
    // get_if gives null when the event holds another type, so anything that is neither pointer nor
    // scroll falls through both branches unused.
    if (const auto* pointer = std::get_if<Platform::PointerEvent>(&event))
    {
        // A broken coordinate from a driver must not travel into the camera or the board.
        if (IsFinite(pointer->Position) && IsFinite(pointer->Delta))
        {
            OnPointerEvent(*pointer);
        }
    }
    else if (const auto* scroll = std::get_if<Platform::ScrollEvent>(&event))
    {
        if (IsFinite(scroll->Position) && IsFinite(scroll->Delta))
        {
            OnScrollEvent(*scroll);
        }
    }
}

void UiCanvasUserInput::InvokePointerDownEvent(Platform::Vector2 position)
{
    if (_pointerDown.HandlerCount() > 0)
    {
        _pointerDown.Raise(position);
    }
}

void UiCanvasUserInput::InvokePointerUpEvent(Platform::Vector2 position)
{
    if (_pointerUp.HandlerCount() > 0)
    {
        _pointerUp.Raise(position);
    }
}

void UiCanvasUserInput::InvokeMoveEvent(Platform::Vector2 position, Platform::Vector2 delta)
{
    if (_move.HandlerCount() > 0)
    {
        _move.Raise(position, delta);
    }
}

void UiCanvasUserInput::InvokeScaleEvent(float scrollDelta)
{
    if (_scale.HandlerCount() > 0)
    {
        _scale.Raise(scrollDelta);
    }
}

void UiCanvasUserInput::InvokeRotateEvent(Platform::Vector2 delta)
{
    if (_rotate.HandlerCount() > 0)
    {
        // Subscribers get two separate floats, x first and then y, rather than a vector.
        _rotate.Raise(delta.x, delta.y);
    }
}

} // namespace Hearthly::Merge
