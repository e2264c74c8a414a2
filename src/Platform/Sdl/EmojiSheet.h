#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Hearthly::Platform
{

// The colour emoji the game draws, pre-rendered from the emoji font into one PNG picture with an
// index beside it ("<picture>.index": one line "X Y W H CODEPOINTS" per glyph, code points in hex
// joined by '-'). The browser build ships it instead of the font, which is many times larger.
class EmojiSheet
{
public:
    struct SurfaceDeleter
    {
        void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    };
    using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

    // Renders each glyph with the font at its bitmap size, as the atlas would, and writes the
    // picture and its index. One line per problem; false when nothing could be written.
    static bool Make(const std::string& fontPath, const std::vector<std::string>& glyphs,
                     const std::string& picturePath, std::vector<std::string>& problems);
    // nullptr, with the reason, when the picture or its index cannot be read.
    static std::unique_ptr<EmojiSheet> Load(const std::string& picturePath, std::string& error);

    bool Has(const std::string& glyph) const { return _places.count(Key(glyph)) != 0; }
    // The glyph's picture (straight ARGB8888), or nullptr when the sheet has none.
    SurfacePtr Copy(const std::string& glyph) const;
    size_t Count() const { return _places.size(); }

    // "1f3e1" for a house; "2601-fe0f" for a sequence; empty for text that is not UTF-8.
    static std::string Key(const std::string& glyph);

private:
    SurfacePtr _picture;
    std::unordered_map<std::string, SDL_Rect> _places;
};

} // namespace Hearthly::Platform
