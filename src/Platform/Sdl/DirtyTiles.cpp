/*
 * Finds the parts of the screen that need drawing again by comparing tile hashes of two frames. A
 * frame runs Begin(), a Mark() per draw in drawing order, Dirty() for the rectangles, then
 * Commit() once they are drawn. _current collects this frame and _drawn holds the last committed
 * one, both row by row; _invalid overrides the comparison until the next Commit().
 */
#include "Platform/Sdl/DirtyTiles.h"

#include <algorithm>

namespace Hearthly::Platform
{

namespace
{
constexpr uint64_t Seed = 0x9e3779b97f4a7c15ull;

uint64_t Combine(uint64_t h, uint64_t value)
{
    // Mixing into the running hash makes order count, so swapping two different draws changes a
    // tile. The multiply carries bits upward only; the shift below brings high ones back down.
    h = (h ^ value) * 0x100000001b3ull;
    return h ^ (h >> 31);
}
} // namespace

void DirtyTiles::Resize(int width, int height)
{
    if (width == _width && height == _height)
    {
        return;
    }
    _width = std::max(0, width);
    _height = std::max(0, height);
    // Rounds up so a partial tile counts: width 100 gives 131 / 32 = 4 columns, the last one 4
    // pixels wide.
    _columns = (_width + Tile - 1) / Tile;
    _rows = (_height + Tile - 1) / Tile;
    const size_t count = static_cast<size_t>(_columns) * static_cast<size_t>(_rows);
    _current.assign(count, Seed);
    _drawn.assign(count, Seed);
    _invalid = true;
}

void DirtyTiles::Begin()
{
    std::fill(_current.begin(), _current.end(), Seed);
}

void DirtyTiles::Mark(int x0, int y0, int x1, int y1, uint64_t hash)
{
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, _width);
    y1 = std::min(y1, _height);
    if (x1 <= x0 || y1 <= y0)
    {
        return;
    }
    const int c0 = x0 / Tile;
    // x1 is exclusive, so pixels 0 to 32 touch column 0 alone.
    const int c1 = (x1 - 1) / Tile;
    const int r0 = y0 / Tile;
    const int r1 = (y1 - 1) / Tile;
    for (int r = r0; r <= r1; ++r)
    {
        uint64_t* row = _current.data() + static_cast<size_t>(r) * static_cast<size_t>(_columns);
        for (int c = c0; c <= c1; ++c)
        {
            row[c] = Combine(row[c], hash);
        }
    }
}

float DirtyTiles::Dirty(std::vector<SDL_Rect>& out) const
{
    out.clear();
    if (_columns == 0 || _rows == 0)
    {
        return 0.0f;
    }
    long pixels = 0;
    for (int r = 0; r < _rows; ++r)
    {
        // Entries before this index come from earlier rows, the ones a span of this row may join.
        const size_t rowStart = out.size();
        const uint64_t* now = _current.data() + static_cast<size_t>(r) * static_cast<size_t>(_columns);
        const uint64_t* was = _drawn.data() + static_cast<size_t>(r) * static_cast<size_t>(_columns);
        const int y = r * Tile;
        const int h = std::min(Tile, _height - y);
        for (int c = 0; c < _columns;)
        {
            if (!_invalid && now[c] == was[c])
            {
                ++c;
                continue;
            }
            const int start = c;
            while (c < _columns && (_invalid || now[c] != was[c]))
            {
                ++c;
            }
            const int x = start * Tile;
            // The last column is cut at the screen's edge: at width 100, columns 2 and 3 give x =
            // 64 and w = 100 - 64 = 36.
            const int w = std::min(c * Tile, _width) - x;
            pixels += static_cast<long>(w) * h;
            // The same span in the row above grows down instead of starting a new rectangle.
            bool joined = false;
            for (size_t i = 0; i < rowStart; ++i)
            {
                SDL_Rect& above = out[i];
                if (above.x == x && above.w == w && above.y + above.h == y)
                {
                    above.h += h;
                    joined = true;
                    break;
                }
            }
            if (!joined)
            {
                out.push_back({x, y, w, h});
            }
        }
    }
    return static_cast<float>(pixels) / static_cast<float>(static_cast<long>(_width) * _height);
}

// Call it after the dirty tiles were really drawn; otherwise stale tiles compare equal and stay on
// the screen until their hash changes.
void DirtyTiles::Commit()
{
    _drawn = _current;
    _invalid = false;
}

} // namespace Hearthly::Platform
