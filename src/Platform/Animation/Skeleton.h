#pragma once

#include "Platform/Animation/SkeletonData.h"

#include <string>
#include <vector>

namespace Hearthly::Platform::Animation
{

// The current pose of one figure: every bone's local transform (what clips write) and the world
// transform worked out from it, and every slot's picture, tint and alpha.
class Skeleton
{
public:
    struct BonePose
    {
        float X = 0;
        float Y = 0;
        float Rotation = 0;
        float ScaleX = 1;
        float ScaleY = 1;
        // In figure units, y up; rotation in degrees, clockwise.
        float WorldX = 0;
        float WorldY = 0;
        float WorldRotation = 0;
        float WorldScaleX = 1;
        float WorldScaleY = 1;
    };

    struct SlotPose
    {
        // Points into the rig or a clip's key: both live as long as the content.
        const std::string* Picture = nullptr;
        Color Tint = Color::White();
        float Alpha = 1;
    };

    explicit Skeleton(const RigData& rig);

    const RigData& Rig() const { return *_rig; }
    std::vector<BonePose>& Bones() { return _bones; }
    const std::vector<BonePose>& Bones() const { return _bones; }
    std::vector<SlotPose>& Slots() { return _slots; }
    const std::vector<SlotPose>& Slots() const { return _slots; }

    // Every bone and slot back to the rig's rest look.
    void SetToSetupPose();
    // Works the world transforms out from the local ones, parents first.
    void UpdateWorldTransform();

private:
    const RigData* _rig;
    std::vector<BonePose> _bones;
    std::vector<SlotPose> _slots;
};

} // namespace Hearthly::Platform::Animation
