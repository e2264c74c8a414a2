/*
 * Draws the samples of an autoplay run as a line chart in memory and saves it as a PNG. Save
 * paints the background, grid and axes first, then one curve per value over them, with Canvas
 * setting the pixels. Time runs along x and is shared by the curves, while each curve is scaled to
 * its own maximum, so heights of different colours cannot be compared.
 */
#include "AutoplayChart.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>

namespace Hearthly::Merge::App
{

namespace
{
constexpr int Width = 960;
constexpr int Height = 540;
constexpr int Margin = 40;

struct Canvas
{
    SDL_Surface* Surface;

    // The point is the top left corner of a square of thickness pixels. Each pixel is clipped on
    // its own, so strokes may run over the edge of the surface.
    void Put(int x, int y, Uint32 color, int thickness = 1)
    {
        for (int dy = 0; dy < thickness; ++dy)
        {
            for (int dx = 0; dx < thickness; ++dx)
            {
                const int px = x + dx;
                const int py = y + dy;
                if (px >= 0 && py >= 0 && px < Surface->w && py < Surface->h)
                {
                    // The pitch is in bytes and may include padding, so the row is found through a
                    // byte pointer before the cast to pixels.
                    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(Surface->pixels) + py * Surface->pitch);
                    row[px] = color;
                }
            }
        }
    }

    // Bresenham's line.
    void Line(int x0, int y0, int x1, int y1, Uint32 color, int thickness = 1)
    {
        const int dx = std::abs(x1 - x0);
        const int dy = -std::abs(y1 - y0);
        const int sx = x0 < x1 ? 1 : -1;
        const int sy = y0 < y1 ? 1 : -1;
        // The error term decides when to step in x, in y or in both. From (0,0) to (3,1) it starts
        // at 3 - 1 = 2, and the pixels are (0,0), (1,0), (2,1), (3,1).
        int error = dx + dy;
        while (true)
        {
            Put(x0, y0, color, thickness);
            if (x0 == x1 && y0 == y1)
            {
                break;
            }
            // Both tests must see the error from before this step, hence the copy.
            const int e2 = 2 * error;
            if (e2 >= dy)
            {
                error += dy;
                x0 += sx;
            }
            if (e2 <= dx)
            {
                error += dx;
                y0 += sy;
            }
        }
    }
};
} // namespace

std::string AutoplayChart::Save(const std::vector<AutoplayReport::Sample>& samples, const std::string& path)
{
    // 32 bits per pixel matches the Uint32 writes in Put.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, Width, Height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr)
    {
        return std::string("cannot make the chart's surface (") + SDL_GetError() + ")";
    }
    Canvas canvas{surface};
    const auto rgb = [&](Uint8 r, Uint8 g, Uint8 b) { return SDL_MapRGB(surface->format, r, g, b); };
    SDL_FillRect(surface, nullptr, rgb(250, 248, 240));

    const int left = Margin;
    const int right = Width - Margin;
    const int top = Margin;
    const int bottom = Height - Margin;
    // The grid: tenths of the play time and of each line's maximum.
    for (int i = 0; i <= 10; ++i)
    {
        const int x = left + (right - left) * i / 10;
        const int y = top + (bottom - top) * i / 10;
        canvas.Line(x, top, x, bottom, rgb(220, 216, 205));
        canvas.Line(left, y, right, y, rgb(220, 216, 205));
    }
    canvas.Line(left, bottom, right, bottom, rgb(60, 60, 60), 2);
    canvas.Line(left, top, left, bottom, rgb(60, 60, 60), 2);

    // The last sample sets the time scale, so samples must be in time order. The minimum of 1
    // keeps the division below away from zero.
    const double end = samples.empty() ? 1.0 : std::max(1.0, samples.back().Seconds);
    using Value = std::function<double(const AutoplayReport::Sample&)>;
    const std::array<std::pair<Value, Uint32>, 4> lines{{
        {[](const AutoplayReport::Sample& s) { return static_cast<double>(s.Level); }, rgb(40, 90, 200)},
        {[](const AutoplayReport::Sample& s) { return static_cast<double>(s.Coins); }, rgb(220, 160, 20)},
        {[](const AutoplayReport::Sample& s) { return static_cast<double>(s.Gems); }, rgb(200, 40, 120)},
        {[](const AutoplayReport::Sample& s) { return static_cast<double>(s.Energy); }, rgb(40, 160, 60)},
    }};
    for (size_t l = 0; l < lines.size(); ++l)
    {
        const auto& [value, color] = lines[l];
        // Starting at 1 lets a value that stays 0 draw along the bottom axis instead of dividing
        // by zero.
        double top_value = 1.0;
        for (const auto& s : samples)
        {
            top_value = std::max(top_value, value(s));
        }
        // The legend: a short stroke of each colour at the top, level, coins, gems, energy.
        canvas.Line(left + static_cast<int>(l) * 60, top / 2, left + static_cast<int>(l) * 60 + 40, top / 2, color, 4);
        bool first = true;
        int px = 0;
        int py = 0;
        for (const auto& s : samples)
        {
            const int x = left + static_cast<int>(std::lround((right - left) * (s.Seconds / end)));
            // Pixel rows grow downwards, so the height is taken off the bottom: a value of 5 with
            // a maximum of 20 gives 460 * 0.25 = 115, and y = 500 - 115 = 385.
            const int y = bottom - static_cast<int>(std::lround((bottom - top) * (value(s) / top_value)));
            // The first sample only sets the starting point, so a single sample draws no curve.
            if (!first)
            {
                canvas.Line(px, py, x, y, color, 2);
            }
            first = false;
            px = x;
            py = y;
        }
    }

    std::string error;
    if (IMG_SavePNG(surface, path.c_str()) != 0)
    {
        error = "cannot write " + path + " (" + IMG_GetError() + ")";
    }
    // Reached whether or not the save worked, so the surface is freed either way; an empty result
    // means success.
    SDL_FreeSurface(surface);
    return error;
}

} // namespace Hearthly::Merge::App
