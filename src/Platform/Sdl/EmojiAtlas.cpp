/*
 * Paints every described picture into a square cell in memory, packs the cells into pages and
 * uploads the pages as textures, so that drawing a picture later is one lookup by name. Build
 * drives it all: it drops the old pages, opens the glyph source, has Compose paint each cell and
 * records where each one landed for Find. Glyphs come from either an emoji font or a ready-made
 * PNG sheet. Failures are collected as messages while the rest of the build carries on where it
 * can.
 */
#include "Platform/Sdl/EmojiAtlas.h"

#include "Platform/Sdl/SurfacePainter.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <unordered_set>

namespace Hearthly::Platform
{

namespace
{
// Noto Color Emoji is a bitmap font with one strike; opened at this size it renders at full quality.
constexpr int EmojiStrikeSize = 109;
// An upper limit: Build lowers it to what the renderer can hold.
constexpr int PageSize = 2048;
constexpr int Padding = 1; // transparent border around every cell, so smooth scaling never bleeds

Color ToColor(const PictureColor& c)
{
    return {c.R, c.G, c.B, c.A};
}

// First code point of a UTF-8 text, 0 when there is none or it is malformed.
uint32_t FirstCodePoint(const std::string& text)
{
    if (text.empty())
    {
        return 0;
    }
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    if (s[0] < 0x80)
    {
        return s[0];
    }
    // The high bits of the first byte give the length of the sequence. A continuation byte in
    // first place matches none of them and yields 0.
    int length = (s[0] & 0xE0) == 0xC0 ? 2 : (s[0] & 0xF0) == 0xE0 ? 3 : (s[0] & 0xF8) == 0xF0 ? 4 : 0;
    if (length == 0 || n < static_cast<size_t>(length))
    {
        return 0;
    }
    // The mask drops the length bits, leaving 4 payload bits for three bytes. E2 98 80 starts as
    // 0x2, becomes 0x98 with the second byte and 0x2600 with the third.
    uint32_t cp = s[0] & (0x7F >> length);
    for (int i = 1; i < length; ++i)
    {
        if ((s[i] & 0xC0) != 0x80)
        {
            return 0;
        }
        cp = (cp << 6) | (s[i] & 0x3F);
    }
    return cp;
}

// Returns a fully transparent surface, with sides below 1 raised to 1, or null when SDL cannot
// allocate it.
EmojiAtlas::SurfacePtr NewSurface(int w, int h)
{
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, std::max(w, 1), std::max(h, 1), 32, SDL_PIXELFORMAT_ARGB8888);
    if (s)
    {
        SDL_FillRect(s, nullptr, 0);
    }
    return EmojiAtlas::SurfacePtr(s);
}

// Takes ownership of the surface passed in: it is either wrapped as it is or freed after
// conversion, so the caller must not use that pointer again. Null in gives null out, which lets a
// render call be nested directly.
EmojiAtlas::SurfacePtr ToArgb(SDL_Surface* rendered)
{
    if (!rendered)
    {
        return nullptr;
    }
    if (rendered->format->format == SDL_PIXELFORMAT_ARGB8888)
    {
        return EmojiAtlas::SurfacePtr(rendered);
    }
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    return EmojiAtlas::SurfacePtr(converted);
}

std::string Hex(uint32_t cp)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", cp);
    return buffer;
}
} // namespace

// The fonts are not opened here but on the first OpenFonts call, so a bad path shows up only then.
EmojiAtlas::EmojiAtlas(SDL_Renderer* renderer, std::string emojiFont, std::string badgeFont, int cellSize)
    : _renderer(renderer), _emojiPath(std::move(emojiFont)), _badgePath(std::move(badgeFont)),
      _cellSize(std::clamp(cellSize, 16, 512))
{
#ifdef HEARTHLY_EMOJI_SHEET
    // The browser build ships the pictures pre-rendered, not the font.
    _emojiPath = HEARTHLY_EMOJI_SHEET;
#endif
}

// The textures belong to the renderer and the fonts to SDL_ttf, so both must still be running when
// this is called.
EmojiAtlas::~EmojiAtlas()
{
    ReleasePages();
    if (_emoji)
    {
        TTF_CloseFont(_emoji);
    }
    if (_badge)
    {
        TTF_CloseFont(_badge);
    }
}

// Sprites hold raw pointers to the page textures, so the table is emptied together with them.
// Anything obtained from Find earlier is invalid afterwards.
void EmojiAtlas::ReleasePages()
{
    for (SDL_Texture* page : _pages)
    {
        SDL_DestroyTexture(page);
    }
    _pages.clear();
    _pagePixels.clear();
    _sprites.clear();
}

const SDL_Surface* EmojiAtlas::PagePixels(int pageIndex) const
{
    return pageIndex >= 0 && static_cast<size_t>(pageIndex) < _pagePixels.size()
               ? _pagePixels[pageIndex].get()
               : nullptr;
}

// The setting is remembered as well as applied, because pages built later read it when they are
// created.
void EmojiAtlas::SetSmoothScaling(bool smooth)
{
    _smooth = smooth;
    for (SDL_Texture* page : _pages)
    {
        SDL_SetTextureScaleMode(page, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    }
}

// Tries to open the files only once, whether or not that succeeds, so problems are reported by the
// first call alone. The result speaks for the glyph source only: without the badge font, badges
// are still painted, just without their text.
bool EmojiAtlas::OpenFonts(std::vector<std::string>& problems)
{
    if (!_fontsTried)
    {
        _fontsTried = true;
        if (_emojiPath.ends_with(".png"))
        {
            std::string error;
            _sheet = EmojiSheet::Load(_emojiPath, error);
            if (!_sheet)
            {
                problems.push_back("Could not open the emoji sheet (" + error + ")");
            }
        }
        else if (_emoji = TTF_OpenFont(_emojiPath.c_str(), EmojiStrikeSize); !_emoji)
        {
            problems.push_back("Could not open the emoji font " + _emojiPath + " (" + TTF_GetError() + ")");
        }
        // The label size follows the cell: 128 pixels give 128 * 0.30 = 38, and small cells stop
        // at 8.
        _badge = TTF_OpenFont(_badgePath.c_str(),
                              std::max(8, static_cast<int>(static_cast<float>(_cellSize) * PictureLook::BadgeTextFraction)));
        if (!_badge)
        {
            problems.push_back("Could not open the badge font " + _badgePath + " (" + TTF_GetError() + ")");
        }
    }
    return _emoji != nullptr || _sheet != nullptr;
}

// Gives the glyph at its source size, or null with the reason in problem. Scaling is left to
// Compose.
EmojiAtlas::SurfacePtr EmojiAtlas::RenderGlyph(const std::string& glyph, std::string& problem)
{
    if (_sheet)
    {
        if (FirstCodePoint(glyph) == 0)
        {
            problem = "the glyph is not valid UTF-8";
            return nullptr;
        }
        SurfacePtr copy(_sheet->Copy(glyph).release());
        if (!copy)
        {
            problem = "the emoji sheet has no picture for " + EmojiSheet::Key(glyph);
        }
        return copy;
    }
    if (!_emoji)
    {
        problem = "the emoji font is not available";
        return nullptr;
    }
    const uint32_t first = FirstCodePoint(glyph);
    if (first == 0)
    {
        problem = "the glyph is not valid UTF-8";
        return nullptr;
    }
    // SDL_ttf draws a placeholder box for a missing glyph instead of failing, so it has to be
    // asked first. Only the first code point is checked, not the later ones of a joined sequence.
    if (!TTF_GlyphIsProvided32(_emoji, first))
    {
        problem = "the emoji font has no glyph for " + Hex(first);
        return nullptr;
    }
    SurfacePtr surface = ToArgb(TTF_RenderUTF8_Blended(_emoji, glyph.c_str(), SDL_Color{255, 255, 255, 255}));
    if (!surface)
    {
        problem = std::string("the glyph could not be rendered (") + TTF_GetError() + ")";
    }
    return surface;
}

void EmojiAtlas::PaintBadge(SDL_Surface* cell, const std::string& badge, const PictureColor& colour)
{
    // In a 100 pixel cell the disc is 40 wide and starts at 100 - 40 - 2 = 58, which leaves a
    // margin of 2 at the right and bottom. The rim takes 2 more on each side.
    const float size = _cellSize * 0.40f;
    const RectF disc{_cellSize - size - _cellSize * 0.02f, _cellSize - size - _cellSize * 0.02f, size, size};
    // A dark rim keeps a light badge readable on any picture.
    SurfacePainter::RoundedRect(cell, disc, size / 2, Color{40, 40, 40, 200});
    const float rim = std::max(1.0f, _cellSize * 0.02f);
    SurfacePainter::RoundedRect(cell, {disc.X + rim, disc.Y + rim, disc.W - 2 * rim, disc.H - 2 * rim},
                                size / 2 - rim, ToColor(colour));
    if (!_badge)
    {
        return;
    }
    // Weighted by how bright each channel looks to the eye: yellow (255, 220, 0) gives about 205
    // and gets dark ink, pure blue gives about 29 and gets white.
    const float luminance = 0.299f * colour.R + 0.587f * colour.G + 0.114f * colour.B;
    const SDL_Color ink = luminance > 140 ? SDL_Color{30, 30, 30, 255} : SDL_Color{255, 255, 255, 255};
    SurfacePtr text = ToArgb(TTF_RenderUTF8_Blended(_badge, badge.c_str(), ink));
    if (!text)
    {
        return;
    }
    // Long badges shrink to fit inside the disc.
    const float room = disc.W * 0.82f;
    if (text->w > room)
    {
        const int w = static_cast<int>(room);
        const int h = std::max(1, text->h * w / text->w);
        SurfacePtr smaller = NewSurface(w, h);
        // Premultiplying comes before the stretch, so the colour of transparent pixels does not
        // bleed into the smoothed edges. The other branch does it too, so Over receives the same
        // kind of pixels either way.
        SurfacePainter::Premultiply(text.get());
        SDL_SoftStretchLinear(text.get(), nullptr, smaller.get(), nullptr);
        text = std::move(smaller);
    }
    else
    {
        SurfacePainter::Premultiply(text.get());
    }
    SurfacePainter::Over(cell, text.get(), static_cast<int>(disc.CenterX() - text->w / 2.0f),
                         static_cast<int>(disc.CenterY() - text->h / 2.0f));
}

EmojiAtlas::SurfacePtr EmojiAtlas::Compose(const PictureLook& sprite, std::string& problem)
{
    std::vector<std::string> fontProblems;
    OpenFonts(fontProblems);
    const float c = static_cast<float>(_cellSize);
    SurfacePtr cell = NewSurface(_cellSize, _cellSize);
    if (!cell)
    {
        problem = std::string("could not make a picture (") + SDL_GetError() + ")";
        return nullptr;
    }
    if (sprite.Background)
    {
        const Color colour = ToColor(*sprite.Background);
        switch (sprite.Shape)
        {
        // A radius of half the side, 0.46 of 0.92, turns the rounded rectangle into a circle.
        case PictureShape::Disc:
            SurfacePainter::RoundedRect(cell.get(), {c * 0.04f, c * 0.04f, c * 0.92f, c * 0.92f}, c * 0.46f,
                                        colour);
            break;
        case PictureShape::Square:
            SurfacePainter::RoundedRect(cell.get(), {c * 0.02f, c * 0.02f, c * 0.96f, c * 0.96f}, c * 0.16f,
                                        colour);
            break;
        case PictureShape::Frame:
            SurfacePainter::RoundedRect(cell.get(), {c * 0.02f, c * 0.02f, c * 0.96f, c * 0.96f}, c * 0.12f,
                                        colour, c * 0.07f);
            break;
        }
    }
    if (!sprite.Glyph.empty())
    {
        SurfacePtr glyph = RenderGlyph(sprite.Glyph, problem);
        if (glyph && glyph->w > 0 && glyph->h > 0)
        {
            SurfacePainter::Premultiply(glyph.get());
            // Fit the longer side to the scaled cell; above scale 1 the cell crops it.
            const float side = c * std::clamp(sprite.Scale, 0.05f, 2.0f);
            // With a 100 pixel cell and scale 1, a 136 x 128 glyph gets the factor 100 / 136 and
            // becomes 100 x 94, keeping its proportions.
            const float fit = side / static_cast<float>(std::max(glyph->w, glyph->h));
            const int w = std::max(1, static_cast<int>(glyph->w * fit + 0.5f));
            const int h = std::max(1, static_cast<int>(glyph->h * fit + 0.5f));
            SurfacePtr scaled = NewSurface(w, h);
            if (scaled && SDL_SoftStretchLinear(glyph.get(), nullptr, scaled.get(), nullptr) == 0)
            {
                const Color tint = sprite.Tint ? ToColor(*sprite.Tint) : Color::White();
                // The offset centres the glyph and goes negative when it is larger than the cell:
                // at 150 in 100 it is -25, which trims both sides equally.
                SurfacePainter::Over(cell.get(), scaled.get(), (_cellSize - w) / 2, (_cellSize - h) / 2,
                                     tint);
            }
        }
        else
        {
            // A visible stand-in: the picture is missing, not the item.
            SurfacePainter::RoundedRect(cell.get(), {c * 0.15f, c * 0.15f, c * 0.7f, c * 0.7f}, c * 0.35f,
                                        Color{220, 0, 160, 255});
            // The question mark takes the usual badge place, so a badge of the sprite's own is
            // painted over it.
            PaintBadge(cell.get(), "?", PictureColor{255, 255, 255, 255});
        }
    }
    if (!sprite.Badge.empty())
    {
        PaintBadge(cell.get(), sprite.Badge, sprite.BadgeColor);
    }
    // The textures are drawn with SDL_BLENDMODE_BLEND, which multiplies by alpha itself, so the
    // colours must be straight again by then.
    SurfacePainter::Unpremultiply(cell.get());
    return cell;
}

// Can be called again to replace the whole atlas. Returns the problems found; an empty list means
// every step succeeded.
std::vector<std::string> EmojiAtlas::Build(const std::vector<PictureLook>& sprites)
{
    std::vector<std::string> problems;
    ReleasePages();
    OpenFonts(problems);

    // A 128 pixel cell takes 130 with its borders, so a 2048 page holds 15 per row and 225 in all.
    const int pitch = _cellSize + 2 * Padding;
    SDL_RendererInfo info{};
    int pageSide = PageSize;
    // A renderer that reports 0 states no limit, and the default page size stays.
    if (SDL_GetRendererInfo(_renderer, &info) == 0 && info.max_texture_width > 0)
    {
        pageSide = std::min({pageSide, info.max_texture_width, info.max_texture_height});
    }
    // At least one cell per row, because the slot arithmetic below divides by these counts.
    const int perRow = std::max(1, pageSide / pitch);
    const int perPage = perRow * std::max(1, pageSide / pitch);

    struct Placed
    {
        std::string Name;
        int Page;
        SDL_Rect Source;
    };
    std::vector<Placed> placed;
    std::vector<SurfacePtr> pages;
    std::unordered_set<std::string> names;
    int slot = 0;
    for (size_t i = 0; i < sprites.size(); ++i)
    {
        const PictureLook& sprite = sprites[i];
        if (!names.insert(sprite.Name).second)
        {
            continue; // the first definition of a name wins
        }
        std::string problem;
        SurfacePtr cell = Compose(sprite, problem);
        // Without the font every glyph fails: its own line above says so once.
        if (!problem.empty() && (_emoji || _sheet))
        {
            problems.push_back("sprites.json: /Sprites/" + std::to_string(i) + "/Glyph: " + problem +
                               " (sprite \"" + sprite.Name + "\")");
        }
        if (!cell)
        {
            continue;
        }
        // slot advances only for cells that were placed, so skipped names and failed cells leave
        // no gaps.
        const int page = slot / perPage;
        const int inPage = slot % perPage;
        if (page >= static_cast<int>(pages.size()))
        {
            // The last page is only as tall as it may need to be: 20 sprites left at 15 per row
            // make (20 + 14) / 15 = 2 rows. Duplicates still to come are counted too, so it can
            // come out slightly taller.
            const int remaining = static_cast<int>(sprites.size() - i);
            const int rows = std::min(pageSide / pitch, (remaining + perRow - 1) / perRow);
            pages.push_back(NewSurface(perRow * pitch, std::max(1, rows) * pitch));
            if (!pages.back())
            {
                problems.push_back(std::string("Could not make an atlas page (") + SDL_GetError() + ")");
                // Ends the placing only; cells on earlier pages are still uploaded and can be
                // found.
                break;
            }
        }
        // Slot 17 at 15 per row is column 2, row 1; with a pitch of 130 its picture starts at
        // (261, 131), just inside the border.
        const SDL_Rect source{(inPage % perRow) * pitch + Padding, (inPage / perRow) * pitch + Padding,
                              _cellSize, _cellSize};
        // SDL_BlitSurface writes the clipped rectangle back into its destination argument, so it
        // gets a copy and source stays exact.
        SDL_Rect destination = source;
        // Without blending, the cell's colour and alpha are copied unchanged instead of being
        // mixed with the empty page.
        SDL_SetSurfaceBlendMode(cell.get(), SDL_BLENDMODE_NONE);
        SDL_BlitSurface(cell.get(), nullptr, pages[page].get(), &destination);
        placed.push_back({sprite.Name, page, source});
        ++slot;
    }

    for (const SurfacePtr& page : pages)
    {
        SDL_Texture* texture = SDL_CreateTextureFromSurface(_renderer, page.get());
        if (!texture)
        {
            problems.push_back(std::string("Could not upload an atlas page (") + SDL_GetError() + ")");
        }
        else
        {
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(texture, _smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        }
        // A failed texture is stored as null too, so that the page numbers in placed still match.
        // Its sprites are left out below, and Find returns nullptr for them.
        _pages.push_back(texture);
    }
    _sprites.reserve(placed.size());
    for (Placed& p : placed)
    {
        if (_pages[p.Page])
        {
            _sprites.emplace(std::move(p.Name), Sprite{_pages[p.Page], p.Source, p.Page});
        }
    }
    // Otherwise the page surfaces are freed on return and PagePixels gives nullptr for every
    // index.
    if (_keepPixels)
    {
        _pagePixels = std::move(pages);
    }
    return problems;
}

// The pointer is good until the next Build clears the table. Unknown names give nullptr.
const EmojiAtlas::Sprite* EmojiAtlas::Find(std::string_view name) const
{
    auto it = _sprites.find(name);
    return it == _sprites.end() ? nullptr : &it->second;
}

} // namespace Hearthly::Platform
