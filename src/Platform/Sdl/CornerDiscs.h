#pragma once

#include <SDL.h>

#include <vector>

namespace Hearthly::Platform
{

// Smoothed white discs, one texture per whole-pixel radius, whose quarters are a rounded
// rectangle's corners: a panel then fills as three plain rectangles and four small copies,
// instead of a fan of triangles that the software renderer rasterises slowly, and its edges
// come out smooth.
class CornerDiscs
{
public:
    explicit CornerDiscs(SDL_Renderer* renderer) : _renderer(renderer) {}
    ~CornerDiscs();
    CornerDiscs(const CornerDiscs&) = delete;
    CornerDiscs& operator=(const CornerDiscs&) = delete;

    // The disc of the radius (2 r x 2 r pixels, alpha = coverage), or nullptr when it cannot be
    // made or the radius is out of 1..MaxRadius.
    SDL_Texture* Disc(int radius);

    static constexpr int MaxRadius = 64;

private:
    SDL_Renderer* _renderer;
    std::vector<SDL_Texture*> _discs = std::vector<SDL_Texture*>(MaxRadius + 1, nullptr);
    std::vector<bool> _failed = std::vector<bool>(MaxRadius + 1, false);
};

} // namespace Hearthly::Platform
