/*
 * Keeps ready-made textures of smooth-edged rounded rectangles, keyed by size, radius, thickness
 * and colour. Get returns a matching texture, or notes the key and returns null; NextFrame turns
 * this frame's notes into last frame's, and a key found there is painted by Make, with Coverage
 * giving the alpha of each pixel. NextFrame therefore has to run once between frames, as both the
 * two-frame rule and the choice of slot to replace depend on it.
 */
#include "Platform/Sdl/RoundedShapeCache.h"

#include <algorithm>
#include <cmath>

namespace Hearthly::Platform
{

namespace
{
// Uses the ARGB8888 layout, so Make can take the low 24 bits as pixel colour directly;
// half-transparent red (alpha 128) becomes 0x80FF0000.
uint32_t Packed(Color c)
{
    return static_cast<uint32_t>(c.A) << 24 | static_cast<uint32_t>(c.R) << 16 | static_cast<uint32_t>(c.G) << 8 |
           static_cast<uint32_t>(c.B);
}

// The signed distance from the point to a rounded rectangle (negative inside).
float Distance(float x, float y, float left, float top, float right, float bottom, float radius)
{
    const float cx = (left + right) * 0.5f;
    const float cy = (top + bottom) * 0.5f;
    // The half sizes are shrunk by the radius: the distance is measured to this inner box, and
    // subtracting the radius at the end rounds the corners.
    const float hx = (right - left) * 0.5f - radius;
    const float hy = (bottom - top) * 0.5f - radius;
    const float qx = std::abs(x - cx) - hx;
    const float qy = std::abs(y - cy) - hy;
    const float ox = std::max(qx, 0.0f);
    const float oy = std::max(qy, 0.0f);
    // The root counts outside the inner box, the min term inside it. For 100 x 40 with radius 10,
    // the centre gives 0 - 10 - 10 = -20, the distance to the nearest edge.
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}
} // namespace

// At least one slot is kept, since Get looks for the oldest slot once the cache is full and needs
// one to exist.
RoundedShapeCache::RoundedShapeCache(SDL_Renderer* renderer, size_t capacity)
    : _renderer(renderer), _capacity(std::max<size_t>(capacity, 1))
{
    _slots.reserve(_capacity);
    _seen.reserve(_capacity);
    _seenBefore.reserve(_capacity);
}

RoundedShapeCache::~RoundedShapeCache()
{
    for (Slot& slot : _slots)
    {
        if (slot.Texture != nullptr)
        {
            SDL_DestroyTexture(slot.Texture);
        }
    }
}

void RoundedShapeCache::NextFrame()
{
    ++_frame;
    // Swapping rather than copying keeps both reserved buffers in use.
    _seenBefore.swap(_seen);
    _seen.clear();
}

size_t RoundedShapeCache::ShapeCount() const
{
    return static_cast<size_t>(
        std::count_if(_slots.begin(), _slots.end(), [](const Slot& slot) { return slot.Texture != nullptr; }));
}

float RoundedShapeCache::Coverage(float x, float y, int w, int h, int radius, int thickness)
{
    const float r = std::clamp(static_cast<float>(radius), 0.0f, std::min(w, h) * 0.5f);
    // Turns distance into a one-pixel ramp: a centre on the edge gives 0.5, half a pixel inside
    // gives 1 and half a pixel outside gives 0.
    const float outer = std::clamp(0.5f - Distance(x, y, 0, 0, static_cast<float>(w), static_cast<float>(h), r),
                                   0.0f, 1.0f);
    if (thickness <= 0)
    {
        return outer;
    }
    const float t = std::min(static_cast<float>(thickness), std::min(w, h) * 0.5f);
    // An outline is the outer shape minus one inset by the thickness. The inner radius shrinks
    // with it, 10 to 8 for thickness 2, so the band keeps its width around the corners.
    const float inner = std::clamp(0.5f - Distance(x, y, t, t, static_cast<float>(w) - t, static_cast<float>(h) - t,
                                                   std::max(0.0f, r - t)),
                                   0.0f, 1.0f);
    return std::max(0.0f, outer - inner);
}

SDL_Texture* RoundedShapeCache::Get(int w, int h, int radius, int thickness, Color colour)
{
    if (w <= 0 || h <= 0 || w * h > MaxArea)
    {
        return nullptr;
    }
    const Key key{w, h, radius, thickness, Packed(colour)};
    for (Slot& slot : _slots)
    {
        if (slot.Texture != nullptr && slot.Shape == key)
        {
            slot.LastFrame = _frame;
            return slot.Texture;
        }
    }
    // Made once it is seen two frames running.
    const bool steady = std::find(_seenBefore.begin(), _seenBefore.end(), key) != _seenBefore.end();
    if (!steady)
    {
        // The reserved capacity bounds the list, so noting never allocates; keys beyond it are not
        // noted in this frame.
        if (_seen.size() < _seen.capacity() && std::find(_seen.begin(), _seen.end(), key) == _seen.end())
        {
            _seen.push_back(key);
        }
        return nullptr;
    }
    Slot* slot = nullptr;
    if (_slots.size() < _capacity)
    {
        slot = &_slots.emplace_back();
    }
    else
    {
        // The slot unused longest, unless every shape was drawn in this frame or the last.
        Slot* oldest = &*std::min_element(_slots.begin(), _slots.end(),
                                          [](const Slot& a, const Slot& b) { return a.LastFrame < b.LastFrame; });
        // In frame 10 a slot last used in frame 9 is kept and one from frame 8 is replaced. This
        // stops shapes in current use from pushing each other out.
        if (oldest->LastFrame + 1 >= _frame)
        {
            return nullptr;
        }
        slot = oldest;
    }
    if (slot->Texture != nullptr)
    {
        SDL_DestroyTexture(slot->Texture);
        slot->Texture = nullptr;
    }
    slot->Shape = key;
    slot->LastFrame = _frame;
    // If making fails, the slot stays with a null texture, which lookups and ShapeCount pass over,
    // until it is old enough to be reused.
    slot->Texture = Make(key);
    return slot->Texture;
}

SDL_Texture* RoundedShapeCache::Make(const Key& key)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, key.W, key.H, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr)
    {
        return nullptr;
    }
    const uint32_t rgb = key.Colour & 0x00FFFFFFu;
    const float alpha = static_cast<float>(key.Colour >> 24);
    for (int y = 0; y < key.H; ++y)
    {
        // Rows are stepped by pitch, in bytes, because a surface row may be longer than its
        // pixels.
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < key.W; ++x)
        {
            const float share = Coverage(x + 0.5f, y + 0.5f, key.W, key.H, key.Radius, key.Thickness);
            const auto a = static_cast<uint32_t>(std::lround(share * alpha));
            // Only alpha carries the edge; the colour stays whole. A share of 0.5 at alpha 255
            // rounds to 128.
            row[x] = a << 24 | rgb;
        }
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(_renderer, surface);
    SDL_FreeSurface(surface);
    if (texture != nullptr)
    {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    return texture;
}

} // namespace Hearthly::Platform
