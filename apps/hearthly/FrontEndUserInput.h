#pragma once

#include "UserInput/UiCanvasMouseUserInput.h"
#include "UserInput/UiCanvasUserInput.h"
#include "UserInput/UiCanvasTouchUserInput.h"

namespace Hearthly::Merge::App
{

// The board's one IUserInput on the desktop: fingers go through the touch variant (second-finger
// rule, pinch), the mouse and its wheel through the mouse variant; both raise the same events.
class FrontEndUserInput final : public UiCanvasUserInput
{
public:
    FrontEndUserInput();

    void OnPointerEvent(const Platform::PointerEvent& event) override;
    void OnScrollEvent(const Platform::ScrollEvent& event) override;

private:
    void Relay(UiCanvasUserInput& from);

    UiCanvasTouchUserInput _touch;
    UiCanvasMouseUserInput _mouse;
    Platform::Subscriptions _relays;
};

} // namespace Hearthly::Merge::App
