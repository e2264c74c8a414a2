/*
 * Packs separately rendered emoji into one grid picture with a text index, and later cuts single
 * glyphs back out of it. Make renders, lays out and writes both outputs; Load reads them back into
 * a picture and a map of rectangles, and Copy takes a glyph's rectangle from that map. Writing and
 * lookup share Key, so a glyph is found only under exactly the same code points, variation
 * selectors included.
 */
#include "Platform/Sdl/EmojiSheet.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

namespace Hearthly::Platform
{

namespace
{
// Noto Color Emoji has one bitmap strike; the atlas opens it at this size too.
constexpr int EmojiStrikeSize = 109;
constexpr int Columns = 16;
// The gap is added to the right of and below each cell, and stays transparent because the sheet is
// cleared first.
constexpr int Gap = 2; // transparent pixels between glyphs, so no glyph bleeds into the next

// Takes ownership of the surface: it is either wrapped as it is or freed after conversion, so
// callers must not free it. Null passes straight through, which leaves the library's error text
// for the caller to report.
EmojiSheet::SurfacePtr ToArgb(SDL_Surface* surface)
{
    if (!surface)
    {
        return nullptr;
    }
    if (surface->format->format == SDL_PIXELFORMAT_ARGB8888)
    {
        return EmojiSheet::SurfacePtr(surface);
    }
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    return EmojiSheet::SurfacePtr(converted);
}
} // namespace

// Decodes UTF-8 by hand and joins the code points in hex. The bytes F0 9F 8F A1 give 0, 1f, 7cf
// and then 1f3e1 as each following byte adds six bits.
std::string EmojiSheet::Key(const std::string& glyph)
{
    std::string key;
    const auto* s = reinterpret_cast<const unsigned char*>(glyph.data());
    size_t i = 0;
    while (i < glyph.size())
    {
        const int length = s[i] < 0x80 ? 1 : (s[i] & 0xE0) == 0xC0 ? 2 : (s[i] & 0xF0) == 0xE0 ? 3 : (s[i] & 0xF8) == 0xF0 ? 4 : 0;
        // Checked before the following bytes are read, so a sequence cut short at the end of the
        // text gives an empty key instead of a read past it.
        if (length == 0 || i + length > glyph.size())
        {
            return {};
        }
        // The mask drops the length bits of the lead byte: for length 4, 0x7F >> 4 leaves its low
        // three bits.
        uint32_t cp = length == 1 ? s[i] : s[i] & (0x7F >> length);
        for (int k = 1; k < length; ++k)
        {
            if ((s[i + k] & 0xC0) != 0x80)
            {
                return {};
            }
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        char hex[12];
        std::snprintf(hex, sizeof hex, "%x", static_cast<unsigned>(cp));
        if (!key.empty())
        {
            key += '-';
        }
        key += hex;
        i += length;
    }
    return key;
}

bool EmojiSheet::Make(const std::string& fontPath, const std::vector<std::string>& glyphs,
                      const std::string& picturePath, std::vector<std::string>& problems)
{
    TTF_Font* font = TTF_OpenFont(fontPath.c_str(), EmojiStrikeSize);
    if (!font)
    {
        problems.push_back("cannot open the emoji font " + fontPath + " (" + TTF_GetError() + ")");
        return false;
    }
    std::set<std::string> seen;
    std::vector<std::pair<std::string, SurfacePtr>> rendered;
    for (const auto& glyph : glyphs)
    {
        const std::string key = Key(glyph);
        // Empty, undecodable and repeated glyphs are skipped without a problem line; the first of
        // equal keys is the one rendered.
        if (glyph.empty() || key.empty() || !seen.insert(key).second)
        {
            continue;
        }
        SurfacePtr picture = ToArgb(TTF_RenderUTF8_Blended(font, glyph.c_str(), SDL_Color{255, 255, 255, 255}));
        if (!picture)
        {
            // One glyph that fails is reported and left out, and the rest still reach the sheet,
            // so Make can return true with problems listed.
            problems.push_back("cannot render the glyph " + key + " (" + TTF_GetError() + ")");
            continue;
        }
        rendered.emplace_back(key, std::move(picture));
    }
    TTF_CloseFont(font);
    // Starting at 1 keeps the sheet's size valid when nothing was rendered: one cell of 1 x 1 plus
    // the gap, 3 x 3 in all.
    int cellW = 1;
    int cellH = 1;
    for (const auto& [key, picture] : rendered)
    {
        cellW = std::max(cellW, picture->w);
        cellH = std::max(cellH, picture->h);
    }
    const int count = static_cast<int>(rendered.size());
    // Fewer than 16 glyphs narrow the sheet to one row. With 20 glyphs there are 16 columns and
    // (20 + 15) / 16 = 2 rows.
    const int columns = std::max(1, std::min(Columns, count));
    const int rows = std::max(1, (count + columns - 1) / columns);
    SurfacePtr sheet(SDL_CreateRGBSurfaceWithFormat(0, columns * (cellW + Gap), rows * (cellH + Gap), 32,
                                                    SDL_PIXELFORMAT_ARGB8888));
    if (!sheet)
    {
        problems.push_back(std::string("cannot make the sheet (") + SDL_GetError() + ")");
        return false;
    }
    SDL_FillRect(sheet.get(), nullptr, 0);
    std::ostringstream index;
    for (int i = 0; i < count; ++i)
    {
        auto& [key, picture] = rendered[i];
        SDL_Rect place{(i % columns) * (cellW + Gap), (i / columns) * (cellH + Gap), picture->w, picture->h};
        // Copies colour and alpha unchanged. Blending onto the transparent sheet would darken the
        // half-transparent edges.
        SDL_SetSurfaceBlendMode(picture.get(), SDL_BLENDMODE_NONE);
        SDL_BlitSurface(picture.get(), nullptr, sheet.get(), &place);
        index << place.x << ' ' << place.y << ' ' << place.w << ' ' << place.h << ' ' << key << '\n';
    }
    if (IMG_SavePNG(sheet.get(), picturePath.c_str()) != 0)
    {
        problems.push_back("cannot write " + picturePath + " (" + IMG_GetError() + ")");
        return false;
    }
    std::ofstream out(picturePath + ".index", std::ios::binary | std::ios::trunc);
    out << index.str();
    // Closed before the test, so a failure while flushing the last bytes is noticed too.
    out.close();
    if (!out)
    {
        problems.push_back("cannot write " + picturePath + ".index");
        return false;
    }
    return true;
}

std::unique_ptr<EmojiSheet> EmojiSheet::Load(const std::string& picturePath, std::string& error)
{
    std::unique_ptr<EmojiSheet> sheet(new EmojiSheet());
    sheet->_picture = ToArgb(IMG_Load(picturePath.c_str()));
    if (!sheet->_picture)
    {
        error = "cannot read the emoji sheet " + picturePath + " (" + IMG_GetError() + ")";
        return nullptr;
    }
    std::ifstream in(picturePath + ".index", std::ios::binary);
    if (!in)
    {
        error = "cannot read " + picturePath + ".index";
        return nullptr;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line))
    {
        ++number;
        if (line.empty())
        {
            continue;
        }
        std::istringstream fields(line);
        SDL_Rect place{};
        std::string key;
        // Each rectangle must lie wholly on the picture, so Copy can rely on it. One bad line
        // rejects the whole sheet; blank lines are skipped but still counted in the reported
        // number.
        if (!(fields >> place.x >> place.y >> place.w >> place.h >> key) || place.x < 0 || place.y < 0 ||
            place.w <= 0 || place.h <= 0 || place.x + place.w > sheet->_picture->w ||
            place.y + place.h > sheet->_picture->h)
        {
            error = picturePath + ".index line " + std::to_string(number) + " is not a place on the sheet";
            return nullptr;
        }
        sheet->_places[key] = place;
    }
    return sheet;
}

EmojiSheet::SurfacePtr EmojiSheet::Copy(const std::string& glyph) const
{
    // Text that is not UTF-8 gives an empty key, which the index cannot contain because reading a
    // key needs at least one character.
    const auto found = _places.find(Key(glyph));
    if (found == _places.end())
    {
        return nullptr;
    }
    SDL_Rect place = found->second;
    SurfacePtr copy(SDL_CreateRGBSurfaceWithFormat(0, place.w, place.h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!copy)
    {
        return nullptr;
    }
    // Without blending, the new surface gets the sheet's exact pixels, alpha included.
    SDL_SetSurfaceBlendMode(_picture.get(), SDL_BLENDMODE_NONE);
    SDL_BlitSurface(_picture.get(), &place, copy.get(), nullptr);
    return copy;
}

} // namespace Hearthly::Platform
