/*
 * Draws white discs on demand and caches them by radius. Disc() rasterises into a surface, uploads
 * that as a texture, frees the surface and keeps the texture until the destructor; a radius that
 * failed once is not tried again. Callers borrow the texture and must not destroy it, and the
 * cache has to go before its renderer does.
 */
#include "Platform/Sdl/CornerDiscs.h"

#include <algorithm>
#include <cstdint>

namespace Hearthly::Platform
{

CornerDiscs::~CornerDiscs()
{
    for (SDL_Texture* disc : _discs)
    {
        if (disc != nullptr)
        {
            SDL_DestroyTexture(disc);
        }
    }
}

SDL_Texture* CornerDiscs::Disc(int radius)
{
    if (radius < 1 || radius > MaxRadius || _failed[radius])
    {
        return nullptr;
    }
    if (_discs[radius] != nullptr)
    {
        return _discs[radius];
    }
    const int side = 2 * radius;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr)
    {
        _failed[radius] = true;
        return nullptr;
    }
    // Coverage from 4 x 4 samples per pixel.
    constexpr int Samples = 4;
    const float r2 = static_cast<float>(radius) * static_cast<float>(radius);
    for (int y = 0; y < side; ++y)
    {
        // Rows are reached through pitch, which counts bytes and may include padding.
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < side; ++x)
        {
            int inside = 0;
            for (int sy = 0; sy < Samples; ++sy)
            {
                for (int sx = 0; sx < Samples; ++sx)
                {
                    // The sample's centre, measured from the disc's centre: with radius 1, x = 0
                    // and sx = 0 it is 0.125 - 1 = -0.875.
                    const float px = static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / Samples - radius;
                    const float py = static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / Samples - radius;
                    inside += px * px + py * py <= r2 ? 1 : 0;
                }
            }
            // All 16 samples inside give 255, 8 give 127.
            const auto alpha = static_cast<uint32_t>(std::min(255, inside * 255 / (Samples * Samples)));
            // The colour stays white even at alpha 0, so filtering mixes no dark pixels into the
            // rim.
            row[x] = (alpha << 24) | 0x00FFFFFFu;
        }
    }
    SDL_Texture* disc = SDL_CreateTextureFromSurface(_renderer, surface);
    SDL_FreeSurface(surface);
    if (disc == nullptr)
    {
        _failed[radius] = true;
        return nullptr;
    }
    SDL_SetTextureBlendMode(disc, SDL_BLENDMODE_BLEND);
    _discs[radius] = disc;
    return disc;
}

} // namespace Hearthly::Platform
