#pragma once

#include "Platform/IRenderer.h"
#include "Platform/Tween/Ease.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Hearthly::Platform::Animation
{

// A slot whose picture is this name shows the picture of whatever the figure stands for (the
// item's own sprite), so one rig serves every kind.
inline constexpr std::string_view OwnPicture = "@item";

// One bone of a rig: its rest pose relative to its parent, in units of the figure's size.
struct BoneData
{
    std::string Name;
    // Index of the parent bone, -1 for a root; parents come before their children.
    int32_t Parent = -1;
    float X = 0;
    float Y = 0;
    // Degrees, clockwise.
    float Rotation = 0;
    float ScaleX = 1;
    float ScaleY = 1;
};

// A picture fixed to a bone: its rest look.
struct SlotData
{
    std::string Name;
    int32_t Bone = 0;
    // A sprite name, OwnPicture, or empty for nothing.
    std::string Picture;
    Color Tint = Color::White();
    float Alpha = 1;
    // Side of the picture in units of the figure's size.
    float Size = 1;
};

// What a timeline animates.
enum class Property : uint8_t
{
    X,
    Y,
    Rotation,
    ScaleX,
    ScaleY,
    Alpha,
    Tint,
    Picture,
};

// One key: from this key to the next the value follows the key's ease; Stepped holds it until the
// next key. Tint keys use Colour, picture keys Picture (always stepped), the others Value.
struct Key
{
    float Time = 0;
    float Value = 0;
    Color Colour = Color::White();
    std::string Picture;
    Ease Easing = Ease::Linear;
    bool Stepped = false;
};

struct Timeline
{
    Property What = Property::X;
    // A bone index for X..ScaleY, a slot index for Alpha, Tint and Picture.
    int32_t Target = 0;
    // In time order.
    std::vector<Key> Keys;
};

struct ClipData
{
    std::string Name;
    // Seconds; above 0.
    float Duration = 0;
    std::vector<Timeline> Timelines;
};

// A figure: bones, slots and the clips written for them.
struct RigData
{
    std::string Name;
    std::vector<BoneData> Bones;
    std::vector<SlotData> Slots;
    // Slot indices, first drawn first.
    std::vector<int32_t> DrawOrder;
    std::vector<ClipData> Clips;

    // The clip of that name, or nullptr. Looks up without allocating.
    const ClipData* FindClip(std::string_view name) const;
    int32_t FindBone(std::string_view name) const;
    int32_t FindSlot(std::string_view name) const;
};

// Every rig of the content.
struct SkeletonData
{
    std::vector<RigData> Rigs;

    const RigData* FindRig(std::string_view name) const;
};

} // namespace Hearthly::Platform::Animation
