/*
 * Holds a figure's pose and turns local bone values into world transforms. SetToSetupPose copies
 * the rig's rest look, other code may then change the local fields, and UpdateWorldTransform must
 * follow to bring the world fields up to date. The pose arrays match the rig's bones and slots by
 * index.
 */
#include "Platform/Animation/Skeleton.h"

#include <cmath>
#include <numbers>

namespace Hearthly::Platform::Animation
{

Skeleton::Skeleton(const RigData& rig) : _rig(&rig), _bones(rig.Bones.size()), _slots(rig.Slots.size())
{
    SetToSetupPose();
    UpdateWorldTransform();
}

void Skeleton::SetToSetupPose()
{
    for (size_t i = 0; i < _bones.size(); ++i)
    {
        const BoneData& data = _rig->Bones[i];
        BonePose& pose = _bones[i];
        pose.X = data.X;
        pose.Y = data.Y;
        pose.Rotation = data.Rotation;
        pose.ScaleX = data.ScaleX;
        pose.ScaleY = data.ScaleY;
    }
    for (size_t i = 0; i < _slots.size(); ++i)
    {
        const SlotData& data = _rig->Slots[i];
        _slots[i] = {&data.Picture, data.Tint, data.Alpha};
    }
}

void Skeleton::UpdateWorldTransform()
{
    constexpr float DegToRad = std::numbers::pi_v<float> / 180.0f;
    for (size_t i = 0; i < _bones.size(); ++i)
    {
        BonePose& pose = _bones[i];
        const int32_t parentIndex = _rig->Bones[i].Parent;
        // Besides roots, a bone whose parent does not come earlier is treated as having none,
        // because that parent's world transform is not worked out yet in this pass.
        if (parentIndex < 0 || static_cast<size_t>(parentIndex) >= i)
        {
            pose.WorldX = pose.X;
            pose.WorldY = pose.Y;
            pose.WorldRotation = pose.Rotation;
            pose.WorldScaleX = pose.ScaleX;
            pose.WorldScaleY = pose.ScaleY;
            continue;
        }
        const BonePose& parent = _bones[static_cast<size_t>(parentIndex)];
        // The local offset, scaled by the parent, turned clockwise by the parent's rotation (y up).
        const float x = pose.X * parent.WorldScaleX;
        const float y = pose.Y * parent.WorldScaleY;
        const float angle = parent.WorldRotation * DegToRad;
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        // With the parent at the origin, unscaled and turned 90 degrees, the offset (0, 1) lands
        // at (1, 0): up becomes right.
        pose.WorldX = parent.WorldX + x * c + y * s;
        pose.WorldY = parent.WorldY - x * s + y * c;
        pose.WorldRotation = parent.WorldRotation + pose.Rotation;
        pose.WorldScaleX = parent.WorldScaleX * pose.ScaleX;
        pose.WorldScaleY = parent.WorldScaleY * pose.ScaleY;
    }
}

} // namespace Hearthly::Platform::Animation
