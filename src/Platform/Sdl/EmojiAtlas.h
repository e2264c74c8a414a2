#pragma once

#include "Platform/PictureLook.h"
#include "Platform/Sdl/EmojiSheet.h"

#include <SDL.h>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace Hearthly::Platform
{

// Every item picture rendered once, at start, from the colour emoji font into texture
// pages; drawing a sprite is then one copy from its page.
class EmojiAtlas
{
  public:
    struct Sprite
    {
        SDL_Texture* Page = nullptr;
        SDL_Rect Source{0, 0, 0, 0};
        int PageIndex = 0;
    };

    struct SurfaceDeleter
    {
        void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    };
    using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

    // emojiFont: Noto Color Emoji (opened at 109, its bitmap size), or a pre-rendered EmojiSheet
    // (a ".png" path; the browser build's); badgeFont: a bold text font.
    EmojiAtlas(SDL_Renderer* renderer, std::string emojiFont, std::string badgeFont, int cellSize = 128);
    ~EmojiAtlas();
    EmojiAtlas(const EmojiAtlas&) = delete;
    EmojiAtlas& operator=(const EmojiAtlas&) = delete;

    // Renders the definitions (replacing an earlier build). Returns one line per problem,
    // "sprites.json: /Sprites/<index>/<member>: <what>"; a sprite with a problem is still
    // built, with a visible stand-in for what failed.
    std::vector<std::string> Build(const std::vector<PictureLook>& sprites);

    // One cell as the atlas paints it (cellSize square, ARGB8888); problem is set when part of it failed.
    SurfacePtr Compose(const PictureLook& sprite, std::string& problem);

    const Sprite* Find(std::string_view name) const;
    size_t Count() const { return _sprites.size(); }
    size_t PageCount() const { return _pages.size(); }
    int CellSize() const { return _cellSize; }
    // Nearest-neighbour scaling (cheaper where smooth scaling would cost, e.g. the software renderer).
    void SetSmoothScaling(bool smooth);
    // Keep the pages' pixels in memory after the next Build, for copies at other sizes.
    void SetKeepPixels(bool keep) { _keepPixels = keep; }
    // A page's pixels (straight ARGB8888) when kept, else nullptr.
    const SDL_Surface* PagePixels(int pageIndex) const;

  private:
    struct StringHash
    {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    bool OpenFonts(std::vector<std::string>& problems);
    void ReleasePages();
    SurfacePtr RenderGlyph(const std::string& glyph, std::string& problem);
    void PaintBadge(SDL_Surface* cell, const std::string& badge, const PictureColor& colour);

    SDL_Renderer* _renderer;
    std::string _emojiPath;
    std::string _badgePath;
    int _cellSize;
    TTF_Font* _emoji = nullptr;
    std::unique_ptr<EmojiSheet> _sheet;
    TTF_Font* _badge = nullptr;
    bool _fontsTried = false;
    bool _smooth = true;
    bool _keepPixels = false;
    std::vector<SDL_Texture*> _pages;
    std::vector<SurfacePtr> _pagePixels;
    std::unordered_map<std::string, Sprite, StringHash, std::equal_to<>> _sprites;
};

} // namespace Hearthly::Platform
