/*
 * Keeps sprites drawn at a given size and whole degree of turn, each in a texture of its own. Get
 * searches the entries by sprite address, size and angle; on a miss it takes a new slot, or the
 * one unused for longest, and Make renders the turned picture into it through the renderer.
 * Because the key is an address, Clear must run before the sprites are replaced.
 */
#include "Platform/Sdl/TurnedSpriteCache.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Hearthly::Platform
{

TurnedSpriteCache::TurnedSpriteCache(SDL_Renderer* renderer, size_t capacity)
    : _renderer(renderer), _capacity(std::max<size_t>(capacity, 1))
{
    // With the full capacity reserved, adding an entry never moves the others, so copies returned
    // earlier stay where they are.
    _entries.reserve(_capacity);
}

TurnedSpriteCache::~TurnedSpriteCache()
{
    Clear();
}

void TurnedSpriteCache::Clear()
{
    for (Entry& entry : _entries)
    {
        if (entry.Made.Texture != nullptr)
        {
            SDL_DestroyTexture(entry.Made.Texture);
        }
    }
    _entries.clear();
}

// Gives 0 to 359: -90.4 rounds to -90 and becomes 270, and 359.6 rounds to 360 and becomes 0.
// Taking fmod first keeps huge angles within the range lround can return.
int TurnedSpriteCache::Steps(float degrees)
{
    if (!std::isfinite(degrees))
    {
        return 0;
    }
    const long whole = std::lround(std::fmod(static_cast<double>(degrees), 360.0));
    return static_cast<int>((whole % 360 + 360) % 360);
}

const TurnedSpriteCache::Copy* TurnedSpriteCache::Get(const EmojiAtlas::Sprite& sprite, int w, int h, float degrees)
{
    if (w <= 0 || h <= 0 || w > 512 || h > 512)
    {
        return nullptr;
    }
    const int steps = Steps(degrees);
    for (Entry& entry : _entries)
    {
        if (entry.Source == &sprite && entry.W == w && entry.H == h && entry.Degrees == steps)
        {
            entry.LastFrame = _frame;
            // An entry without a texture is one whose making failed. It answers nullptr without
            // trying again until its slot is reused or Clear runs.
            return entry.Made.Texture != nullptr ? &entry.Made : nullptr;
        }
    }
    Entry* slot = nullptr;
    if (_entries.size() < _capacity)
    {
        slot = &_entries.emplace_back();
    }
    else
    {
        auto oldest = std::min_element(_entries.begin(), _entries.end(),
                                       [](const Entry& a, const Entry& b) { return a.LastFrame < b.LastFrame; });
        // If even the oldest entry was used in this frame, none may go, since its texture may
        // still be needed for drawing.
        if (oldest->LastFrame == _frame)
        {
            return nullptr;
        }
        if (oldest->Made.Texture != nullptr)
        {
            SDL_DestroyTexture(oldest->Made.Texture);
        }
        slot = &*oldest;
    }
    *slot = Entry{&sprite, w, h, steps, _frame, {}};
    return Make(*slot) ? &slot->Made : nullptr;
}

bool TurnedSpriteCache::Make(Entry& entry)
{
    const double radians = entry.Degrees * std::numbers::pi / 180.0;
    // Absolute values make the bounds right for every quadrant. A 100 x 50 sprite at 45 degrees
    // needs 106.07 pixels each way, so the texture is 107 + 2 = 109 square.
    const double c = std::abs(std::cos(radians));
    const double s = std::abs(std::sin(radians));
    // The turned rectangle's bounds, with a pixel to spare on each side.
    const int w = static_cast<int>(std::ceil(entry.W * c + entry.H * s)) + 2;
    const int h = static_cast<int>(std::ceil(entry.W * s + entry.H * c)) + 2;
    SDL_Texture* texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (texture == nullptr)
    {
        return false;
    }
    // The caller may be drawing into a target of its own, which is put back once the copy is done.
    SDL_Texture* previous = SDL_GetRenderTarget(_renderer);
    if (SDL_SetRenderTarget(_renderer, texture) != 0)
    {
        SDL_DestroyTexture(texture);
        return false;
    }
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 0);
    SDL_RenderClear(_renderer);
    // The sprite's own pixels, alpha and all: blending onto the clear picture would darken its edges.
    const EmojiAtlas::Sprite& sprite = *entry.Source;
    SDL_SetTextureBlendMode(sprite.Page, SDL_BLENDMODE_NONE);
    // The page is shared with other drawing, and a tint or fade left on it would be baked into the
    // copy.
    SDL_SetTextureColorMod(sprite.Page, 255, 255, 255);
    SDL_SetTextureAlphaMod(sprite.Page, 255);
    // Centred in the texture. With no pivot given SDL turns about the middle of this rectangle, so
    // the picture stays within the bounds worked out above.
    const SDL_FRect at{(w - entry.W) * 0.5f, (h - entry.H) * 0.5f, static_cast<float>(entry.W),
                       static_cast<float>(entry.H)};
    SDL_RenderCopyExF(_renderer, sprite.Page, &sprite.Source, &at, entry.Degrees, nullptr, SDL_FLIP_NONE);
    // Other sprites on the same page need blending again for ordinary drawing.
    SDL_SetTextureBlendMode(sprite.Page, SDL_BLENDMODE_BLEND);
    SDL_SetRenderTarget(_renderer, previous);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    entry.Made = {texture, w, h};
    return true;
}

} // namespace Hearthly::Platform
