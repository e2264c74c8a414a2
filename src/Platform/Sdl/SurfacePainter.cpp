/*
 * Draws and converts pixels on the CPU, one at a time. RoundedRect and Over both work out a
 * premultiplied source colour and lay it on the target through OverPixel, so their target must be
 * premultiplied too. Premultiply and Unpremultiply convert a whole surface in place, and running
 * either one twice changes the colours again. These four leave a surface that is null or not
 * ARGB8888 untouched, whereas PixelAt goes by the surface's own format.
 */
#include "Platform/Sdl/SurfacePainter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace Hearthly::Platform
{

namespace
{
// ARGB8888 words.
inline uint32_t Pack(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    return (a << 24) | (r << 16) | (g << 8) | b;
}
inline uint32_t A(uint32_t p)
{
    return p >> 24;
}
inline uint32_t R(uint32_t p)
{
    return (p >> 16) & 0xFF;
}
inline uint32_t G(uint32_t p)
{
    return (p >> 8) & 0xFF;
}
inline uint32_t B(uint32_t p)
{
    return p & 0xFF;
}

// The pitch is in bytes and may include padding after the last pixel, so the row is found through
// a byte pointer.
inline uint32_t* Row(SDL_Surface* s, int y)
{
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
}
inline const uint32_t* Row(const SDL_Surface* s, int y)
{
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
}

bool Usable(const SDL_Surface* s)
{
    return s && s->pixels && s->format->format == SDL_PIXELFORMAT_ARGB8888;
}

// Premultiplied "over": out = src + dst * (1 - srcA), each 0..255.
inline uint32_t OverPixel(uint32_t dst, float sa, float sr, float sg, float sb)
{
    // Adding 0.5 rounds to nearest, and the clamp keeps a channel from spilling into its neighbour
    // in Pack. Half covering black (alpha 128) over an opaque 200 gives 200 * 0.498 = 99.6, stored
    // as 100, and alpha 128 + 127 = 255.
    const float k = 1.0f - sa / 255.0f;
    const auto c = [](float v) { return static_cast<uint32_t>(std::clamp(v + 0.5f, 0.0f, 255.0f)); };
    return Pack(c(sa + A(dst) * k), c(sr + R(dst) * k), c(sg + G(dst) * k), c(sb + B(dst) * k));
}

// Signed distance from a point to a rounded rectangle centred at the origin.
float RoundedRectDistance(float px, float py, float halfW, float halfH, float radius)
{
    // Negative inside, zero on the edge, positive outside. For a 20 x 20 square with radius 4, the
    // centre gives -10, (10, 0) gives 0, and (9, 9) gives sqrt(18) - 4 = 0.24, just outside the
    // rounded corner.
    const float qx = std::abs(px) - (halfW - radius);
    const float qy = std::abs(py) - (halfH - radius);
    const float ox = std::max(qx, 0.0f);
    const float oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}
} // namespace

void SurfacePainter::RoundedRect(SDL_Surface* surface, const RectF& rect, float radius, Color colour,
                                 float strokeWidth)
{
    if (!Usable(surface) || rect.IsEmpty())
    {
        return;
    }
    const float halfW = rect.W * 0.5f;
    const float halfH = rect.H * 0.5f;
    // A radius above half the shorter side would make the corners overlap, so a large value simply
    // gives fully round ends.
    radius = std::clamp(radius, 0.0f, std::min(halfW, halfH));
    // Rounded outwards so that partly covered edge pixels are visited, then clipped to the
    // surface.
    const int x0 = std::max(0, static_cast<int>(std::floor(rect.X)));
    const int y0 = std::max(0, static_cast<int>(std::floor(rect.Y)));
    const int x1 = std::min(surface->w, static_cast<int>(std::ceil(rect.Right())));
    const int y1 = std::min(surface->h, static_cast<int>(std::ceil(rect.Bottom())));
    for (int y = y0; y < y1; ++y)
    {
        uint32_t* row = Row(surface, y);
        for (int x = x0; x < x1; ++x)
        {
            const float d = RoundedRectDistance(x + 0.5f - rect.CenterX(), y + 0.5f - rect.CenterY(), halfW,
                                                halfH, radius);
            // Turns the distance at the pixel's centre into a one pixel wide soft edge: full at
            // -0.5 or less, half at 0, nothing from 0.5 on.
            float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
            if (strokeWidth > 0)
            {
                // Fades the fill out again on the inner side. With a stroke of 2 the factor is 1
                // at distance -1, one half at -2 and 0 at -3.
                coverage *= std::clamp(0.5f + d + strokeWidth, 0.0f, 1.0f);
            }
            if (coverage <= 0)
            {
                continue;
            }
            const float a = colour.A * coverage;
            // Colours are scaled by the same alpha that goes into the pixel, which makes the
            // source premultiplied.
            const float k = a / 255.0f;
            row[x] = OverPixel(row[x], a, colour.R * k, colour.G * k, colour.B * k);
        }
    }
}

void SurfacePainter::Over(SDL_Surface* dst, const SDL_Surface* src, int x, int y, Color tint)
{
    if (!Usable(dst) || !Usable(src))
    {
        return;
    }
    const float tr = tint.R / 255.0f;
    const float tg = tint.G / 255.0f;
    const float tb = tint.B / 255.0f;
    const float ta = tint.A / 255.0f;
    // Clips in source coordinates: with x = -3 the copy starts at source column 3, which lands on
    // target column 0.
    const int sy0 = std::max(0, -y);
    const int sx0 = std::max(0, -x);
    const int sy1 = std::min(src->h, dst->h - y);
    const int sx1 = std::min(src->w, dst->w - x);
    for (int sy = sy0; sy < sy1; ++sy)
    {
        const uint32_t* in = Row(src, sy);
        uint32_t* out = Row(dst, sy + y);
        for (int sx = sx0; sx < sx1; ++sx)
        {
            const uint32_t s = in[sx];
            if (A(s) == 0)
            {
                continue;
            }
            // The tint's alpha scales all four channels, since fading a premultiplied pixel must
            // fade its colours as well.
            out[sx + x] = OverPixel(out[sx + x], A(s) * ta, R(s) * tr * ta, G(s) * tg * ta, B(s) * tb * ta);
        }
    }
}

void SurfacePainter::Premultiply(SDL_Surface* surface)
{
    if (!Usable(surface))
    {
        return;
    }
    for (int y = 0; y < surface->h; ++y)
    {
        uint32_t* row = Row(surface, y);
        for (int x = 0; x < surface->w; ++x)
        {
            const uint32_t p = row[x];
            const uint32_t a = A(p);
            // Adding 127 rounds the division to nearest: 200 at alpha 128 becomes 25727 / 255 =
            // 100.
            row[x] = Pack(a, (R(p) * a + 127) / 255, (G(p) * a + 127) / 255, (B(p) * a + 127) / 255);
        }
    }
}

void SurfacePainter::Unpremultiply(SDL_Surface* surface)
{
    if (!Usable(surface))
    {
        return;
    }
    for (int y = 0; y < surface->h; ++y)
    {
        uint32_t* row = Row(surface, y);
        for (int x = 0; x < surface->w; ++x)
        {
            const uint32_t p = row[x];
            const uint32_t a = A(p);
            // Nothing can be recovered at alpha 0, and the division below needs a divisor above
            // zero.
            if (a == 0)
            {
                row[x] = 0;
                continue;
            }
            // Rounding makes the round trip slightly lossy: 100 at alpha 128 comes back as 25564 /
            // 128 = 199, not 200. The cap handles a channel larger than its alpha, which would
            // otherwise exceed 255.
            const auto u = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
            row[x] = Pack(a, u(R(p)), u(G(p)), u(B(p)));
        }
    }
}

Color SurfacePainter::PixelAt(const SDL_Surface* surface, int x, int y)
{
    if (!surface || x < 0 || y < 0 || x >= surface->w || y >= surface->h)
    {
        return Color::Transparent();
    }
    // The channels come back as stored, so the result is a straight colour only if the surface is
    // not premultiplied at that moment.
    Uint8 r, g, b, a;
    const uint8_t* base = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch +
                          x * surface->format->BytesPerPixel;
    Uint32 pixel = 0;
    // Copies just as many bytes as the format has per pixel, with no need for an aligned address.
    std::memcpy(&pixel, base, surface->format->BytesPerPixel);
    SDL_GetRGBA(pixel, surface->format, &r, &g, &b, &a);
    return {r, g, b, a};
}

} // namespace Hearthly::Platform
