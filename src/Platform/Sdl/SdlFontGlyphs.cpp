/*
 * Opens a list of fonts and answers whether all of them provide a character, with SDL_ttf held
 * open from Open until the destructor.
 */
#include "Platform/Sdl/SdlFontGlyphs.h"

#include <SDL_ttf.h>

namespace Hearthly::Platform
{

std::unique_ptr<SdlFontGlyphs> SdlFontGlyphs::Open(const std::vector<std::string>& fontPaths, std::string& error)
{
    if (TTF_Init() != 0)
    {
        error = std::string("Could not start the font renderer (") + TTF_GetError() + ")";
        return nullptr;
    }
    // Created before any font is opened, so an early return runs the destructor, which closes the
    // fonts opened so far and balances TTF_Init.
    std::unique_ptr<SdlFontGlyphs> glyphs(new SdlFontGlyphs());
    for (const std::string& path : fontPaths)
    {
        // The size does not matter: only which glyphs the font has is asked.
        TTF_Font* font = TTF_OpenFont(path.c_str(), 16);
        if (font == nullptr)
        {
            error = "Could not open the font " + path + " (" + TTF_GetError() + ")";
            return nullptr;
        }
        glyphs->_fonts.push_back(font);
    }
    return glyphs;
}

SdlFontGlyphs::~SdlFontGlyphs()
{
    for (TTF_Font* font : _fonts)
    {
        TTF_CloseFont(font);
    }
    // Comes after the fonts are closed, as they need the library still running.
    TTF_Quit();
}

bool SdlFontGlyphs::HasGlyph(char32_t character) const
{
    for (TTF_Font* font : _fonts)
    {
        if (TTF_GlyphIsProvided32(font, static_cast<Uint32>(character)) == 0)
        {
            return false;
        }
    }
    // With no fonts the loop proves nothing, so the answer is false.
    return !_fonts.empty();
}

} // namespace Hearthly::Platform
