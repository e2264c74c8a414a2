#pragma once

#include "Platform/PictureLook.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Hearthly::Merge::Config
{

// An sRGB colour with alpha, 0..255 each.
struct SpriteColor
{
    uint8_t R = 255;
    uint8_t G = 255;
    uint8_t B = 255;
    uint8_t A = 255;

    friend bool operator==(const SpriteColor&, const SpriteColor&) = default;
};

enum class SpriteShape
{
    // A disc behind the glyph.
    Disc,
    // A rounded square filling the cell.
    Square,
    // Only the outline of the cell.
    Frame,
};

// A picture by name, drawn from the colour emoji font. Where one glyph serves several levels, tint,
// scale, badge and background tell the levels apart.
struct SpriteDefinition
{
    std::string Name;
    // UTF-8; may be a sequence with variation selectors or joiners. Empty for a plain shape.
    std::string Glyph;
    // Multiplied into the glyph's colours.
    std::optional<SpriteColor> Tint;
    // Size of the glyph relative to the cell, in (0, 2].
    float Scale = 1.0f;
    // A short label in a circle at the lower right; empty for none. Its text is BadgeTextFraction
    // of the picture's side high (the renderer paints it).
    static constexpr float BadgeTextFraction = Platform::PictureLook::BadgeTextFraction;
    std::string Badge;
    SpriteColor BadgeColor;
    // Drawn behind the glyph.
    std::optional<SpriteColor> Background;
    SpriteShape Shape = SpriteShape::Disc;
};

// The picture the renderer paints for a sprite.
Platform::PictureLook ToPicture(const SpriteDefinition& sprite);

} // namespace Hearthly::Merge::Config
