#pragma once

#include "UserInput/UiCanvasUserInput.h"

namespace Hearthly::Merge
{

// The desktop variant: the primary button presses and drags, the secondary button's drag rotates,
// the wheel zooms. Holds no state of its own.
class UiCanvasMouseUserInput final : public UiCanvasUserInput
{
public:
    void OnPointerEvent(const Platform::PointerEvent& event) override;
    void OnScrollEvent(const Platform::ScrollEvent& event) override;
};

} // namespace Hearthly::Merge
