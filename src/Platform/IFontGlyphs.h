#pragma once

namespace Hearthly::Platform
{

// Whether the fonts the game draws its texts with have a picture for a character (one that
// would otherwise show as an empty box).
class IFontGlyphs
{
public:
    virtual ~IFontGlyphs() = default;
    virtual bool HasGlyph(char32_t character) const = 0;
};

} // namespace Hearthly::Platform
