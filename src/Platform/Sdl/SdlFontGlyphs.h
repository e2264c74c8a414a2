#pragma once

#include "Platform/IFontGlyphs.h"

#include <memory>
#include <string>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace Hearthly::Platform
{

// Asks the game's text fonts (through SDL_ttf) whether they draw a character: a character
// counts as drawn only when every font has it, so a text shows the same in plain and bold.
class SdlFontGlyphs final : public IFontGlyphs
{
public:
    // Starts SDL_ttf for its own life and opens the fonts; nullptr and the reason when one
    // cannot be opened.
    static std::unique_ptr<SdlFontGlyphs> Open(const std::vector<std::string>& fontPaths, std::string& error);
    ~SdlFontGlyphs() override;
    SdlFontGlyphs(const SdlFontGlyphs&) = delete;
    SdlFontGlyphs& operator=(const SdlFontGlyphs&) = delete;

    bool HasGlyph(char32_t character) const override;

private:
    SdlFontGlyphs() = default;
    std::vector<TTF_Font*> _fonts;
};

} // namespace Hearthly::Platform
