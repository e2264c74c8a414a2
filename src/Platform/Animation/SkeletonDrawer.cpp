/*
 * Turns a posed skeleton into one DrawSprite call per visible slot. Draw walks the rig's draw
 * order and pairs each slot's pose with its rig data and the bone it hangs on. It then scales and
 * places the bone's world transform on the screen. Slots with no picture, no usable bone, no
 * opacity or no size are skipped, and nothing is kept between calls.
 */
#include "Platform/Animation/SkeletonDrawer.h"

#include <cmath>

namespace Hearthly::Platform::Animation
{

namespace
{

// Multiplies two colour channels as fractions of 255, rounding to nearest: 255 leaves the other
// value unchanged, and 128 with 128 gives 16511 / 255 = 64.
uint8_t Multiply(uint8_t a, uint8_t b)
{
    return static_cast<uint8_t>((static_cast<unsigned>(a) * b + 127) / 255);
}

} // namespace

void SkeletonDrawer::Draw(IRenderer& renderer, const Skeleton& skeleton, Vector2 centre, float pixelsPerUnit,
                          std::string_view ownPicture, float alpha, Color tint)
{
    const RigData& rig = skeleton.Rig();
    const auto& bones = skeleton.Bones();
    const auto& slots = skeleton.Slots();
    for (int32_t slotIndex : rig.DrawOrder)
    {
        // Neither lookup is checked, so each entry of DrawOrder must be a valid index into both
        // the poses and the rig's slots.
        const auto& pose = slots[static_cast<size_t>(slotIndex)];
        const SlotData& data = rig.Slots[static_cast<size_t>(slotIndex)];
        if (pose.Picture == nullptr || pose.Picture->empty() || data.Bone < 0 ||
            static_cast<size_t>(data.Bone) >= bones.size())
        {
            continue;
        }
        // Substitution comes before the empty check, so an empty ownPicture hides the slots that
        // ask for it.
        const std::string_view picture = *pose.Picture == OwnPicture ? ownPicture : std::string_view(*pose.Picture);
        const float slotAlpha = alpha * pose.Alpha;
        if (picture.empty() || slotAlpha <= 0.0f)
        {
            continue;
        }
        const auto& bone = bones[static_cast<size_t>(data.Bone)];
        // The size uses the scale without its sign; a negative scale becomes a flip in the style
        // below.
        const float w = data.Size * std::abs(bone.WorldScaleX) * pixelsPerUnit;
        const float h = data.Size * std::abs(bone.WorldScaleY) * pixelsPerUnit;
        if (w <= 0.0f || h <= 0.0f)
        {
            continue;
        }
        // Figure space is y up; the screen is y down.
        const float x = centre.x + bone.WorldX * pixelsPerUnit;
        const float y = centre.y - bone.WorldY * pixelsPerUnit;
        SpriteStyle style;
        style.Tint = {Multiply(pose.Tint.R, tint.R), Multiply(pose.Tint.G, tint.G), Multiply(pose.Tint.B, tint.B),
                      Multiply(pose.Tint.A, tint.A)};
        style.Alpha = slotAlpha > 1.0f ? 1.0f : slotAlpha;
        style.RotationDeg = bone.WorldRotation;
        style.FlipX = bone.WorldScaleX < 0.0f;
        style.FlipY = bone.WorldScaleY < 0.0f;
        // The bone marks the sprite's middle, so half the size is taken off to get the rectangle's
        // corner.
        renderer.DrawSprite(picture, {x - w * 0.5f, y - h * 0.5f, w, h}, style);
    }
}

} // namespace Hearthly::Platform::Animation
