#pragma once

#include "Platform/Animation/AnimationState.h"
#include "Platform/Animation/Skeleton.h"

namespace Hearthly::Platform::Animation
{

// A figure on screen: its pose and the clips that move it. Disabled, it neither advances nor
// re-poses, so the figure holds the pose it had.
class SkeletonAnimation
{
public:
    explicit SkeletonAnimation(const RigData& rig) : _skeleton(rig), _state(rig) {}

    Skeleton& Pose() { return _skeleton; }
    const Skeleton& Pose() const { return _skeleton; }
    AnimationState& State() { return _state; }
    const AnimationState& State() const { return _state; }

    bool IsEnabled() const { return _enabled; }
    void SetEnabled(bool enabled) { _enabled = enabled; }

    // Advances the clips and poses the figure. A callback that disables the figure during the
    // update still gets the frame it ended on.
    void Update(float dtMs)
    {
        if (!_enabled)
        {
            return;
        }
        _state.Update(dtMs);
        _state.Apply(_skeleton);
    }

private:
    Skeleton _skeleton;
    AnimationState _state;
    bool _enabled = false;
};

} // namespace Hearthly::Platform::Animation
