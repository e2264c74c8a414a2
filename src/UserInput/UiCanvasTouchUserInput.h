#pragma once

#include "UserInput/UiCanvasUserInput.h"

#include <cstdint>
#include <map>

namespace Hearthly::Merge
{

// The touch variant, the one the game binds: a single finger presses, drags and releases; a second
// finger ends the first finger's press and turns the gesture into a pinch that zooms.
class UiCanvasTouchUserInput final : public UiCanvasUserInput
{
public:
    // Single-finger moves report half their delta.
    static constexpr float MoveDeltaFactor = 0.5f;
    // Pinch distance change, in pixels, per unit of scale.
    static constexpr float PinchDivisor = 100.0f;

    void OnPointerEvent(const Platform::PointerEvent& event) override;
    // The touch element has no wheel.
    void OnScrollEvent(const Platform::ScrollEvent&) override {}

    // Pointer id to its last screen position, for the pointers that are down.
    const std::map<int32_t, Platform::Vector2>& Pointers() const { return _pointers; }
    float PreviousZoom() const { return _previousZoom; }

private:
    void PointerDown(const Platform::PointerEvent& event);
    void PointerUp(const Platform::PointerEvent& event);
    void Drag(const Platform::PointerEvent& event);

    std::map<int32_t, Platform::Vector2> _pointers;
    // Distance between two fingers at the last pinch step; 0 until a second finger comes down.
    float _previousZoom = 0.0f;
};

} // namespace Hearthly::Merge
