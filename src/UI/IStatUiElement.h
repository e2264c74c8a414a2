#pragma once

#include "Platform/Vector.h"

namespace Hearthly::Merge::Ui
{

// A counter of the heads-up display.
class IStatUiElement
{
  public:
    virtual ~IStatUiElement() = default;
    // Shows the current value.
    virtual void UpdateValue() = 0;
    // The screen point (output pixels) that collected resources fly to.
    virtual Platform::Vector3 Pivot() const = 0;
};

} // namespace Hearthly::Merge::Ui
