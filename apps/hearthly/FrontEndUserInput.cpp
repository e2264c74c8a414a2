/*
 * Passes each incoming event to one of two inner inputs and raises again, as its own, whatever
 * they report, so listeners subscribe to this object alone.
 */
#include "FrontEndUserInput.h"

namespace Hearthly::Merge::App
{

FrontEndUserInput::FrontEndUserInput()
{
    Relay(_touch);
    Relay(_mouse);
}

// The handlers capture this; _relays is declared after both inputs, so it is destroyed before
// them.
void FrontEndUserInput::Relay(UiCanvasUserInput& from)
{
    _relays += from.PointerDownInputReceived().Subscribe([this](const Platform::Vector2& p) { InvokePointerDownEvent(p); });
    _relays += from.PointerUpInputReceived().Subscribe([this](const Platform::Vector2& p) { InvokePointerUpEvent(p); });
    _relays += from.InputMoveReceived().Subscribe(
        [this](const Platform::Vector2& p, const Platform::Vector2& d) { InvokeMoveEvent(p, d); });
    _relays += from.InputScaleReceived().Subscribe([this](float delta) { InvokeScaleEvent(delta); });
    _relays += from.InputRotateReceived().Subscribe([this](float x, float y) { InvokeRotateEvent({x, y}); });
}

void FrontEndUserInput::OnPointerEvent(const Platform::PointerEvent& event)
{
    if (event.Device == Platform::PointerDevice::Touch)
    {
        _touch.Feed(event);
    }
    else
    {
        // Every device other than Touch lands here, so a new pointer kind would act as a mouse.
        _mouse.Feed(event);
    }
}

void FrontEndUserInput::OnScrollEvent(const Platform::ScrollEvent& event)
{
    _mouse.Feed(event);
}

} // namespace Hearthly::Merge::App
