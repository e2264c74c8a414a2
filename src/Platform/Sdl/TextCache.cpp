/*
 * Turns texts into white textures and keeps the recently used ones. Get looks a text up without
 * copying it; on a miss it opens or reuses a font, renders, uploads, makes room and puts the
 * result at the front of the list. The list nodes own the textures and the map only points at
 * them, so both must change together. An entry returned by Get lasts until it is evicted or Clear
 * runs. The cache has to be destroyed while the renderer and SDL_ttf are still up, because its
 * destructor frees textures and closes fonts.
 */
#include "Platform/Sdl/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <functional>

namespace Hearthly::Platform
{

// The overload for Key forwards here, so a stored key and a view of the same text hash alike, as
// lookup by view needs. The shifted fields may overlap; that only costs a collision, since
// KeyEqual compares every field.
size_t TextCache::KeyHash::operator()(const KeyView& k) const
{
    size_t h = std::hash<std::string_view>{}(k.Text);
    const size_t extra = (static_cast<size_t>(k.Size) << 20) ^ (static_cast<size_t>(k.Wrap) << 4) ^
                         (static_cast<size_t>(k.Align) << 2) ^ (k.Bold ? 1u : 0u);
    return h ^ (extra + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
}

TextCache::TextCache(SDL_Renderer* renderer, std::string regularFont, std::string boldFont, size_t capacity)
    : _renderer(renderer), _regularPath(std::move(regularFont)), _boldPath(std::move(boldFont)),
      _capacity(std::max<size_t>(capacity, 1))
{
    _entries.reserve(_capacity + 1);
    _text.reserve(256);
}

TextCache::~TextCache()
{
    Clear();
    for (auto& [key, font] : _fonts)
    {
        if (font)
        {
            TTF_CloseFont(font);
        }
    }
}

// Fonts stay open and the counters keep their values; only the texts go.
void TextCache::Clear()
{
    for (Node& node : _lru)
    {
        SDL_DestroyTexture(node.Value.Texture);
    }
    _lru.clear();
    _entries.clear();
}

TTF_Font* TextCache::Font(int size, bool bold)
{
    const auto key = std::make_pair(size, bold);
    auto it = _fonts.find(key);
    if (it != _fonts.end())
    {
        return it->second;
    }
    const std::string& path = bold ? _boldPath : _regularPath;
    TTF_Font* font = TTF_OpenFont(path.c_str(), size);
    if (!font)
    {
        _lastError = "Could not open the font " + path + " (" + TTF_GetError() + ")";
    }
    // A font that failed is remembered as missing, so it is not retried every frame.
    _fonts.emplace(key, font);
    return font;
}

const TextCache::Entry* TextCache::Get(std::string_view text, int size, bool bold, int wrapWidth,
                                       TextAlign align)
{
    if (text.empty())
    {
        return nullptr;
    }
    // Clamped before the key is built, so sizes 512 and 600 share one entry, and so do a negative
    // wrap width and 0.
    size = std::clamp(size, 1, 512);
    wrapWidth = std::max(wrapWidth, 0);
    // Alignment shows only when there can be several lines. Otherwise the key holds 0, so a single
    // line asked for left, centred and right is rendered once.
    const int alignment =
        wrapWidth > 0 || text.find('\n') != std::string_view::npos ? static_cast<int>(align) : 0;
    const KeyView view{text, size, bold, wrapWidth, alignment};
    auto found = _entries.find(view);
    if (found != _entries.end())
    {
        ++_hits;
        // Splicing moves the node without allocating and keeps its iterator valid, so the map
        // needs no update.
        _lru.splice(_lru.begin(), _lru, found->second);
        return &found->second->Value;
    }
    ++_misses;
    TTF_Font* font = Font(size, bold);
    if (!font)
    {
        return nullptr;
    }
    // Set before each rendering because one font object is shared by all texts of that size and
    // weight.
    TTF_SetFontWrappedAlign(font, align == TextAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                  : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                              : TTF_WRAPPED_ALIGN_LEFT);
    // A string_view need not end in a zero byte, which SDL_ttf relies on.
    _text.assign(text);
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, _text.c_str(), SDL_Color{255, 255, 255, 255},
                                                          static_cast<Uint32>(wrapWidth));
    if (!surface)
    {
        _lastError = std::string("Could not render a text (") + TTF_GetError() + ")";
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(_renderer, surface);
    const int w = surface->w;
    const int h = surface->h;
    SDL_FreeSurface(surface);
    if (!texture)
    {
        _lastError = std::string("Could not make a text texture (") + SDL_GetError() + ")";
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);

    // Room is made only now that the new texture exists, so a failed rendering pushes nothing out.
    while (_entries.size() >= _capacity && !_lru.empty())
    {
        Node& oldest = _lru.back();
        SDL_DestroyTexture(oldest.Value.Texture);
        // The key is read from the list node, so the map entry must go before the node does.
        _entries.erase(oldest.CacheKey);
        _lru.pop_back();
        ++_evictions;
    }
    _lru.push_front(Node{Key{std::string(text), size, bold, wrapWidth, alignment}, Entry{texture, w, h}});
    _entries.emplace(_lru.front().CacheKey, _lru.begin());
    return &_lru.front().Value;
}

} // namespace Hearthly::Platform
