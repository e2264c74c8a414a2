/*
 * Pulses a button's scale with a looping tween that is tagged with the button, so it can be found
 * and stopped.
 */
#include "UI/AnimatedAppearButton.h"

#include "Platform/Tween/Tweener.h"

namespace Hearthly::Merge::Ui
{

AnimatedAppearButton::AnimatedAppearButton(std::string name, Platform::Tweener& tweener)
    : Button(std::move(name)), _tweener(tweener)
{
}

AnimatedAppearButton::~AnimatedAppearButton()
{
    // The tween writes to this object's Scale and must not outlive it.
    _tweener.KillTarget(this);
}

void AnimatedAppearButton::AnimatedAppear()
{
    Visible = true;
    _tweener.KillTarget(this);
    // A pulse cut short may leave another scale behind, and the new one must start from 1.
    Scale = 1;
    _tweener.To(Scale, PulseScale, HalfCycleMs)
        .SetEase(Platform::Ease::InOutSine)
        .SetLoops(HalfCycles, Platform::LoopType::Yoyo)
        .SetTarget(this);
}

} // namespace Hearthly::Merge::Ui
