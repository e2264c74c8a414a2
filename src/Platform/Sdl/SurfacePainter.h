#pragma once

#include "Platform/IRenderer.h"

struct SDL_Surface;

namespace Hearthly::Platform
{

// Painting into 32-bit ARGB8888 surfaces (the atlas cells) in premultiplied alpha, so
// that scaling and layering leave no dark fringes; Unpremultiply before upload.
class SurfacePainter
{
  public:
    // A rounded rectangle, anti-aliased; radius half the shorter side gives a disc.
    // strokeWidth 0 fills it, otherwise only a band of that width inside the edge is painted.
    static void RoundedRect(SDL_Surface* surface, const RectF& rect, float radius, Color colour,
                            float strokeWidth = 0);
    // Lays src (premultiplied) over dst with its top left at (x, y), its colours multiplied by tint.
    static void Over(SDL_Surface* dst, const SDL_Surface* src, int x, int y, Color tint = Color::White());
    static void Premultiply(SDL_Surface* surface);
    static void Unpremultiply(SDL_Surface* surface);
    // The straight (not premultiplied) colour of one pixel.
    static Color PixelAt(const SDL_Surface* surface, int x, int y);
};

} // namespace Hearthly::Platform
