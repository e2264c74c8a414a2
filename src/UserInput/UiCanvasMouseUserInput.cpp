/*
 * Translates raw mouse and wheel events into the base class's raisers, one event at a time. The
 * phase picks press, release or move, and for a move the held button picks drag or rotation.
 */
#include "UserInput/UiCanvasMouseUserInput.h"

namespace Hearthly::Merge
{

void UiCanvasMouseUserInput::OnPointerEvent(const Platform::PointerEvent& event)
{
    switch (event.Phase)
    {
    case Platform::PointerPhase::Down: InvokePointerDownEvent(event.Position); break;
    case Platform::PointerPhase::Up:
    case Platform::PointerPhase::Cancel: InvokePointerUpEvent(event.Position); break;
    case Platform::PointerPhase::Move:
        // Hover moves arrive with no button held and must not drag the board.
        if (!event.Pressed)
        {
            return;
        }
        if (event.Button == Platform::PointerButton::Left)
        {
            InvokeMoveEvent(event.Position, event.Delta);
        }
        else if (event.Button == Platform::PointerButton::Right)
        {
            InvokeRotateEvent(event.Delta);
        }
        break;
    }
}

void UiCanvasMouseUserInput::OnScrollEvent(const Platform::ScrollEvent& event)
{
    // Only the vertical wheel axis zooms; sideways scrolling is dropped.
    InvokeScaleEvent(event.Delta.y);
}

} // namespace Hearthly::Merge
