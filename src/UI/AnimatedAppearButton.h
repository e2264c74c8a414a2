#pragma once

#include "UI/Widgets/Button.h"

namespace Hearthly::Platform
{
class Tweener;
}

namespace Hearthly::Merge::Ui
{

// A HUD button that can make an entrance: the tutorial reveals the pot and storage buttons so.
class AnimatedAppearButton : public Button
{
  public:
    static constexpr float PulseScale = 1.2f;
    static constexpr float HalfCycleMs = 500;
    static constexpr int HalfCycles = 4;

    AnimatedAppearButton(std::string name, Platform::Tweener& tweener);
    ~AnimatedAppearButton() override;

    // Shows the button and pulses its scale to 1.2 and back twice.
    void AnimatedAppear();

  protected:
    Platform::Tweener& _tweener;
};

} // namespace Hearthly::Merge::Ui
