#pragma once

#include "Platform/InputEvents.h"
#include "UserInput/IUserInput.h"

namespace Hearthly::Merge
{

// The full-screen input element: holds the five events and their raisers; the variants decide
// which raw pointer events raise what. The front end feeds it every input event.
class UiCanvasUserInput : public IUserInput
{
public:
    UiCanvasUserInput() = default;
    UiCanvasUserInput(const UiCanvasUserInput&) = delete;
    UiCanvasUserInput& operator=(const UiCanvasUserInput&) = delete;

    Platform::Event<Platform::Vector2>& PointerDownInputReceived() override { return _pointerDown; }
    Platform::Event<Platform::Vector2>& PointerUpInputReceived() override { return _pointerUp; }
    Platform::Event<Platform::Vector2, Platform::Vector2>& InputMoveReceived() override { return _move; }
    Platform::Event<float>& InputScaleReceived() override { return _scale; }
    Platform::Event<float, float>& InputRotateReceived() override { return _rotate; }

    // Events the element does not use are ignored (keys, window events ...).
    void Feed(const Platform::InputEvent& event);
    virtual void OnPointerEvent(const Platform::PointerEvent& event) = 0;
    virtual void OnScrollEvent(const Platform::ScrollEvent& event) = 0;

    // An element switched off takes no input (the composition keeps one of the two on).
    bool IsEnabled() const { return _isEnabled; }
    void SetEnabled(bool isEnabled) { _isEnabled = isEnabled; }

protected:
    // Each raiser does nothing when nobody listens.
    void InvokePointerDownEvent(Platform::Vector2 position);
    void InvokePointerUpEvent(Platform::Vector2 position);
    void InvokeMoveEvent(Platform::Vector2 position, Platform::Vector2 delta);
    void InvokeScaleEvent(float scrollDelta);
    // The delta's projections on the screen's right and up axes: its x and y.
    void InvokeRotateEvent(Platform::Vector2 delta);

private:
    Platform::Event<Platform::Vector2> _pointerDown;
    Platform::Event<Platform::Vector2> _pointerUp;
    Platform::Event<Platform::Vector2, Platform::Vector2> _move;
    Platform::Event<float> _scale;
    Platform::Event<float, float> _rotate;
    bool _isEnabled = true;
};

} // namespace Hearthly::Merge
