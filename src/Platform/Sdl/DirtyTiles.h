#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace Hearthly::Platform
{

// The screen cut into square tiles, each with a hash of the draws that touch it, in order: a tile
// whose hash is the same as when it was last drawn shows the same pixels, so only the tiles that
// changed are drawn again, as a few rectangles.
class DirtyTiles
{
public:
    static constexpr int Tile = 32;

    // A new size forgets what was drawn: every tile is dirty.
    void Resize(int width, int height);
    // Starts a frame's hashes.
    void Begin();
    // A draw with this hash covers these pixels (clamped to the screen).
    void Mark(int x0, int y0, int x1, int y1, uint64_t hash);
    // Every tile is drawn again at the next frame.
    void Invalidate() { _invalid = true; }
    // The tiles whose hash changed since they were last drawn, merged into rectangles (rows of
    // tiles, joined downward where they line up); returns the share of the screen they cover.
    float Dirty(std::vector<SDL_Rect>& out) const;
    // The frame was drawn: its hashes are what the screen shows.
    void Commit();

private:
    int _width = 0;
    int _height = 0;
    int _columns = 0;
    int _rows = 0;
    bool _invalid = true;
    std::vector<uint64_t> _current;
    std::vector<uint64_t> _drawn;
};

} // namespace Hearthly::Platform
