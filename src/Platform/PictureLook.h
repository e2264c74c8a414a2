#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Hearthly::Platform
{

// An sRGB colour with alpha, 0..255 each.
struct PictureColor
{
    uint8_t R = 255;
    uint8_t G = 255;
    uint8_t B = 255;
    uint8_t A = 255;

    friend bool operator==(const PictureColor&, const PictureColor&) = default;
};

enum class PictureShape
{
    // A disc behind the glyph.
    Disc,
    // A rounded square filling the cell.
    Square,
    // Only the outline of the cell.
    Frame,
};

// A picture the renderer paints once from the colour emoji font and then draws by name: a glyph,
// tinted and scaled, over an optional shape, with an optional badge.
struct PictureLook
{
    std::string Name;
    // UTF-8; may be a sequence with variation selectors or joiners. Empty for a plain shape.
    std::string Glyph;
    // Multiplied into the glyph's colours.
    std::optional<PictureColor> Tint;
    // Size of the glyph relative to the cell, in (0, 2].
    float Scale = 1.0f;
    // A short label in a circle at the lower right; empty for none. Its text is BadgeTextFraction
    // of the picture's side high.
    static constexpr float BadgeTextFraction = 0.30f;
    std::string Badge;
    PictureColor BadgeColor;
    // Drawn behind the glyph.
    std::optional<PictureColor> Background;
    PictureShape Shape = PictureShape::Disc;
};

} // namespace Hearthly::Platform
