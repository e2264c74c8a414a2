/*
 * Looks up bones, slots, clips and rigs by exact name, scanning in order so that the first of any
 * duplicates wins.
 */
#include "Platform/Animation/SkeletonData.h"

namespace Hearthly::Platform::Animation
{

const ClipData* RigData::FindClip(std::string_view name) const
{
    // An empty name finds nothing, even if a clip has no name.
    if (name.empty())
    {
        return nullptr;
    }
    for (const ClipData& clip : Clips)
    {
        if (clip.Name == name)
        {
            return &clip;
        }
    }
    return nullptr;
}

int32_t RigData::FindBone(std::string_view name) const
{
    for (size_t i = 0; i < Bones.size(); ++i)
    {
        if (Bones[i].Name == name)
        {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

int32_t RigData::FindSlot(std::string_view name) const
{
    for (size_t i = 0; i < Slots.size(); ++i)
    {
        if (Slots[i].Name == name)
        {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

const RigData* SkeletonData::FindRig(std::string_view name) const
{
    for (const RigData& rig : Rigs)
    {
        if (rig.Name == name)
        {
            // Points into Rigs, so adding or removing rigs can leave it dangling.
            return &rig;
        }
    }
    return nullptr;
}

} // namespace Hearthly::Platform::Animation
