/*
 * Turns strings into white SDL textures and keeps the most recently used ones up to a fixed
 * capacity. A lookup hashes the text with its size, weight, wrap width and alignment, then probes
 * an open-addressed table whose buckets hold slot indices. The slots are also chained from newest
 * to oldest, so a hit moves to the front and a miss in a full cache gives up the oldest. Table,
 * chain and list of unused slots describe the same slots and have to change together.
 */
#include "Platform/Sdl/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <functional>

namespace Hearthly::Platform
{

// Different keys may share a hash, since the shifted fields can overlap; Probe compares every
// field, so a collision costs only an extra step.
size_t TextCache::HashOf(std::string_view text, int size, bool bold, int wrap, int align)
{
    size_t h = std::hash<std::string_view>{}(text);
    const size_t extra = (static_cast<size_t>(size) << 20) ^ (static_cast<size_t>(wrap) << 4) ^
                         (static_cast<size_t>(align) << 2) ^ (bold ? 1u : 0u);
    return h ^ (extra + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
}

TextCache::TextCache(SDL_Renderer* renderer, std::string regularFont, std::string boldFont, size_t capacity)
    : _renderer(renderer), _regularPath(std::move(regularFont)), _boldPath(std::move(boldFont)),
      _capacity(std::max<size_t>(capacity, 1))
{
    _slots.resize(_capacity);
    _unused.reserve(_capacity);
    // Filled from the highest index down, because slots are taken from the back: slot 0 is used
    // first.
    for (size_t i = _capacity; i-- > 0;)
    {
        _unused.push_back(static_cast<int32_t>(i));
    }
    // A power of two lets the mask replace a modulo, and at least twice the capacity keeps half
    // the buckets empty, so a probe always meets one. A capacity of 512 gives 1024 buckets and the
    // mask 1023.
    size_t buckets = 2;
    while (buckets < _capacity * 2)
    {
        buckets *= 2;
    }
    _buckets.assign(buckets, None);
    _mask = buckets - 1;
    _text.reserve(256);
}

TextCache::~TextCache()
{
    // Destroys the textures, so the renderer must still exist here.
    Clear();
    for (auto& [key, font] : _fonts)
    {
        if (font)
        {
            TTF_CloseFont(font);
        }
    }
}

// Drops every texture and all bookkeeping but keeps the fonts open. Entries handed out earlier
// lose their texture.
void TextCache::Clear()
{
    for (int32_t s = _newest; s != None; s = _slots[static_cast<size_t>(s)].Older)
    {
        SDL_DestroyTexture(_slots[static_cast<size_t>(s)].Value.Texture);
        _slots[static_cast<size_t>(s)].Value = {};
    }
    std::fill(_buckets.begin(), _buckets.end(), None);
    _unused.clear();
    for (size_t i = _capacity; i-- > 0;)
    {
        _slots[i].Newer = None;
        _slots[i].Older = None;
        _unused.push_back(static_cast<int32_t>(i));
    }
    _newest = None;
    _oldest = None;
    _size = 0;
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

// Returns the bucket holding the key or, if it is absent, the empty bucket where it belongs.
// Callers tell the two apart by testing for None.
size_t TextCache::Probe(size_t hash, std::string_view text, int size, bool bold, int wrap, int align) const
{
    for (size_t b = hash & _mask;; b = (b + 1) & _mask)
    {
        const int32_t s = _buckets[b];
        if (s == None)
        {
            return b;
        }
        const Slot& slot = _slots[static_cast<size_t>(s)];
        if (slot.Hash == hash && slot.Size == size && slot.Bold == bold && slot.Wrap == wrap &&
            slot.Align == align && slot.Text == text)
        {
            return b;
        }
    }
}

void TextCache::Unlink(int32_t s)
{
    Slot& slot = _slots[static_cast<size_t>(s)];
    (slot.Newer == None ? _newest : _slots[static_cast<size_t>(slot.Newer)].Older) = slot.Older;
    (slot.Older == None ? _oldest : _slots[static_cast<size_t>(slot.Older)].Newer) = slot.Newer;
    slot.Newer = None;
    slot.Older = None;
}

void TextCache::PushNewest(int32_t s)
{
    Slot& slot = _slots[static_cast<size_t>(s)];
    slot.Newer = None;
    slot.Older = _newest;
    if (_newest != None)
    {
        _slots[static_cast<size_t>(_newest)].Newer = s;
    }
    _newest = s;
    if (_oldest == None)
    {
        _oldest = s;
    }
}

// Takes the slot out of the table only. It finds the bucket through the slot's own key, so it must
// run before the slot is overwritten.
void TextCache::Forget(int32_t s)
{
    const Slot& slot = _slots[static_cast<size_t>(s)];
    size_t gap = Probe(slot.Hash, slot.Text, slot.Size, slot.Bold, slot.Wrap, slot.Align);
    _buckets[gap] = None;
    // Backward shift: a later bucket of the run whose home is not between the gap and itself
    // moves into the gap, so every kept text stays reachable from its home bucket.
    for (size_t b = (gap + 1) & _mask; _buckets[b] != None; b = (b + 1) & _mask)
    {
        const size_t home = _slots[static_cast<size_t>(_buckets[b])].Hash & _mask;
        // The second form covers a run that wraps past the table's end. With 8 buckets, gap 6 and
        // b 1, an entry with home 7 stays, while one with home 5 moves into bucket 6.
        const bool between = gap <= b ? (gap < home && home <= b) : (gap < home || home <= b);
        if (!between)
        {
            _buckets[gap] = _buckets[b];
            _buckets[b] = None;
            gap = b;
        }
    }
}

// The returned entry belongs to the cache and may be replaced by a later call that misses, so it
// should not be held on to. Failed renders are not remembered and are tried again on the next
// call.
const TextCache::Entry* TextCache::Get(std::string_view text, int size, bool bold, int wrapWidth,
                                       TextAlign align)
{
    if (text.empty())
    {
        return nullptr;
    }
    size = std::clamp(size, 1, 512);
    wrapWidth = std::max(wrapWidth, 0);
    // Alignment changes nothing on a single unwrapped line, so it is left out of the key there and
    // all alignments share one texture.
    const int alignment =
        wrapWidth > 0 || text.find('\n') != std::string_view::npos ? static_cast<int>(align) : 0;
    const size_t hash = HashOf(text, size, bold, wrapWidth, alignment);
    const size_t bucket = Probe(hash, text, size, bold, wrapWidth, alignment);
    if (const int32_t s = _buckets[bucket]; s != None)
    {
        ++_hits;
        if (s != _newest)
        {
            Unlink(s);
            PushNewest(s);
        }
        return &_slots[static_cast<size_t>(s)].Value;
    }
    ++_misses;
    TTF_Font* font = Font(size, bold);
    if (!font)
    {
        return nullptr;
    }
    // The font is shared by all texts of its size and weight and keeps the last alignment set, so
    // it is set before each render.
    TTF_SetFontWrappedAlign(font, align == TextAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                  : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                              : TTF_WRAPPED_ALIGN_LEFT);
    // A string_view need not end in a null character, which SDL_ttf requires.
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

    // Evicting only after the texture exists means a failed render costs no cached text.
    if (_unused.empty())
    {
        const int32_t oldest = _oldest;
        Slot& gone = _slots[static_cast<size_t>(oldest)];
        SDL_DestroyTexture(gone.Value.Texture);
        gone.Value = {};
        Forget(oldest);
        Unlink(oldest);
        --_size;
        _unused.push_back(oldest);
        ++_evictions;
    }
    const int32_t s = _unused.back();
    _unused.pop_back();
    Slot& slot = _slots[static_cast<size_t>(s)];
    slot.Text.assign(text);
    slot.Size = size;
    slot.Bold = bold;
    slot.Wrap = wrapWidth;
    slot.Align = alignment;
    slot.Hash = hash;
    slot.Value = Entry{texture, w, h};
    PushNewest(s);
    // Evicting may have moved buckets: look the free one up again.
    _buckets[Probe(hash, text, size, bold, wrapWidth, alignment)] = s;
    ++_size;
    return &slot.Value;
}

} // namespace Hearthly::Platform
