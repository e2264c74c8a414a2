/*
 * Turns an autoplay report in JSON into a PNG chart, in memory and without a window. Save copies
 * what it needs into a plain Run, draws on one 32-bit surface and writes that out. Two helpers
 * share the surface: Canvas sets pixels directly, while Writer puts text on it through a software
 * renderer and flushes after each text, so their output lands in call order. The Writer has to be
 * gone before the surface is freed.
 */
#include "AutoplayChart.h"

#include "AutoplayReport.h"
#include "Platform/Format.h"
#include "Platform/JsonReader.h"
#include "Platform/Sdl/SdlRenderer.h"
#include "Platform/Sdl/TextCache.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace Hearthly::Merge::App
{

namespace
{
using Platform::Color;
using Platform::TextAlign;

constexpr int PlotLeft = 56;
constexpr int PlotRight = AutoplayChart::Width - 24;
constexpr int PlotTop = 80;
constexpr int PlotBottom = AutoplayChart::Height - 70;
// Below the x axis: the strip of task ticks and house marks, then the time labels and the caption.
constexpr int MarkTop = PlotBottom + 4;
constexpr int MarkBottom = PlotBottom + 13;
constexpr int TickLabelTop = PlotBottom + 17;
constexpr int CaptionTop = PlotBottom + 40;

constexpr Color Paper{250, 248, 240};
constexpr Color Grid{222, 218, 207};
constexpr Color Axis{60, 60, 60};
constexpr Color Ink{40, 40, 40};
constexpr Color Faint{110, 110, 110};
constexpr Color TaskTick{150, 160, 185};
constexpr Color HouseMark{150, 85, 35};

struct Canvas
{
    // Borrowed: Save creates and frees it. Put writes whole Uint32 values, so it must have 32 bits
    // per pixel.
    SDL_Surface* Surface;

    Uint32 Map(Color c) const { return SDL_MapRGB(Surface->format, c.R, c.G, c.B); }

    // (x, y) is the top left corner of the square, so a thicker line grows right and down. Pixels
    // outside the surface are skipped, so callers need not clip.
    void Put(int x, int y, Color color, int thickness = 1)
    {
        const Uint32 pixel = Map(color);
        for (int dy = 0; dy < thickness; ++dy)
        {
            for (int dx = 0; dx < thickness; ++dx)
            {
                const int px = x + dx;
                const int py = y + dy;
                if (px >= 0 && py >= 0 && px < Surface->w && py < Surface->h)
                {
                    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(Surface->pixels) + py * Surface->pitch);
                    row[px] = pixel;
                }
            }
        }
    }

    // Bresenham's line.
    void Line(int x0, int y0, int x1, int y1, Color color, int thickness = 1)
    {
        const int dx = std::abs(x1 - x0);
        const int dy = -std::abs(y1 - y0);
        const int sx = x0 < x1 ? 1 : -1;
        const int sy = y0 < y1 ? 1 : -1;
        // dy is kept negative, so one sum tracks the drift for every slope. From (0,0) to (3,1) it
        // starts at 3 - 1 = 2 and the pixels are (0,0), (1,0), (2,1), (3,1).
        int error = dx + dy;
        while (true)
        {
            Put(x0, y0, color, thickness);
            // Tested after Put, so a line of no length still leaves a dot; the tip of Triangle
            // needs that.
            if (x0 == x1 && y0 == y1)
            {
                break;
            }
            // Taken once for both tests: a diagonal step changes error in the first one, and the
            // second must still judge the old value.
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

    // A small upward triangle with its base centred on (x, bottom).
    void Triangle(int x, int bottom, int height, Color color)
    {
        for (int row = 0; row < height; ++row)
        {
            // Half the width grows from 0 to 5: for a height of 7 the rows give 0, 0, 1, 2, 3, 4,
            // 5. The max avoids a division by zero at height 1.
            const int half = row * 5 / std::max(height - 1, 1);
            Line(x - half, bottom - height + 1 + row, x + half, bottom - height + 1 + row, color);
        }
    }
};

// Texts through the game's own text cache, on a software renderer over the chart's surface, so no
// window is needed. Without a font the chart is still drawn, only without its texts.
class Writer
{
public:
    explicit Writer(SDL_Surface* surface) : _ttf(TTF_Init() == 0), _renderer(SDL_CreateSoftwareRenderer(surface))
    {
        if (_renderer != nullptr)
        {
            const Platform::RendererOptions fonts;
            _texts = std::make_unique<Platform::TextCache>(_renderer, fonts.TextFont, fonts.BoldFont, 64);
        }
    }
    ~Writer()
    {
        // The cache is dropped by hand because members are destroyed only after this body, when
        // the renderer and TTF would already be gone.
        _texts.reset();
        if (_renderer != nullptr)
        {
            SDL_DestroyRenderer(_renderer);
        }
        if (_ttf)
        {
            TTF_Quit();
        }
    }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // The width of the text as Draw would draw it; 0 when it cannot be drawn.
    int Width(std::string_view text, int size, bool bold = false)
    {
        const auto* entry = Entry(text, size, bold);
        return entry != nullptr ? entry->W : 0;
    }

    // Draws the text with its top at y and its left, centre or right at x; returns its width.
    int Draw(std::string_view text, int x, int y, int size, Color color, TextAlign anchor = TextAlign::Left,
             bool bold = false)
    {
        const auto* entry = Entry(text, size, bold);
        if (entry == nullptr)
        {
            return 0;
        }
        const int left = anchor == TextAlign::Center ? x - entry->W / 2 : anchor == TextAlign::Right ? x - entry->W : x;
        const SDL_Rect target{left, y, entry->W, entry->H};
        // The colour is not part of the cache lookup, so an entry may still carry the tint of an
        // earlier text; it is set before each copy.
        SDL_SetTextureColorMod(entry->Texture, color.R, color.G, color.B);
        SDL_RenderCopy(_renderer, entry->Texture, nullptr, &target);
        // Lines are drawn straight into the pixels; the text must be there before the next one.
        SDL_RenderFlush(_renderer);
        return entry->W;
    }

private:
    const Platform::TextCache::Entry* Entry(std::string_view text, int size, bool bold)
    {
        return _texts != nullptr ? _texts->Get(text, size, bold, 0, TextAlign::Left) : nullptr;
    }

    bool _ttf;
    SDL_Renderer* _renderer;
    std::unique_ptr<Platform::TextCache> _texts;
};

// NaN and infinity become 0: they would spoil the maximum that sets the time axis, and lround has
// no defined result for them.
double Finite(double value)
{
    return std::isfinite(value) ? value : 0.0;
}

struct Run
{
    std::vector<AutoplayReport::Sample> Samples;
    std::vector<double> Tasks;
    std::vector<double> Houses;
    double PlaySeconds = 0;
    std::string Stopped;
};

// The report as written by our own autoplayer; whatever is missing or wrong is left out.
Run Read(const nlohmann::ordered_json& report)
{
    const nlohmann::json document = report;
    std::vector<std::string> ignored;
    const Platform::JsonReader root(document, "report", ignored);
    Run run;
    run.PlaySeconds = Finite(root["play_seconds"].Double(0));
    run.Stopped = root["stopped"].String("");
    for (const auto& s : root["samples"].OptionalElements())
    {
        const double seconds = Finite(s["seconds"].Double(0));
        // Filled by position, so the order must stay that of Sample's fields. Energy needs the
        // cast, as braces refuse a narrowing from double to float.
        run.Samples.push_back({seconds, s["level"].Int32(0), s["coins"].Int32(0), s["gems"].Int32(0),
                               static_cast<float>(Finite(s["energy"].Double(0)))});
    }
    for (const auto& t : root["tasks"].OptionalElements())
    {
        run.Tasks.push_back(Finite(t["seconds"].Double(0)));
    }
    for (const auto& h : root["houses"].OptionalElements())
    {
        run.Houses.push_back(Finite(h["seconds"].Double(0)));
    }
    return run;
}

std::string Counted(size_t count, std::string_view one, std::string_view many)
{
    return Platform::Format("{0} {1}", AutoplayChart::Grouped(static_cast<int64_t>(count)), count == 1 ? one : many);
}

// Whole minutes below an hour, then hours rounded to a tenth: 5400 / 360 = 15, so 1.5 h. Rounding
// can reach "60 min", as for 3599 seconds.
std::string PlayTime(double seconds)
{
    if (seconds < 3600)
    {
        return Platform::Format("{0} min", std::lround(seconds / 60));
    }
    return Platform::Format("{0} h", std::round(seconds / 360) / 10);
}

struct Series
{
    const char* Name;
    Color Colour;
    double (*Value)(const AutoplayReport::Sample&);
};

const std::array<Series, 4> Lines{{
    {"Level", {40, 90, 200}, [](const AutoplayReport::Sample& s) { return static_cast<double>(s.Level); }},
    {"Coins", {205, 140, 10}, [](const AutoplayReport::Sample& s) { return static_cast<double>(s.Coins); }},
    {"Gems", {200, 40, 120}, [](const AutoplayReport::Sample& s) { return static_cast<double>(s.Gems); }},
    {"Energy", {35, 150, 55}, [](const AutoplayReport::Sample& s) { return static_cast<double>(s.Energy); }},
}};
} // namespace

// Starts from the smallest step and raises it until at most ten fit. For 25 hours, 0.5 gives 50
// steps, 1 gives 25, 2 gives 12.5 and 5 gives 5, so the ticks are 5 h apart. A negative or
// non-finite end counts as 0 and yields the single tick "0".
std::vector<AutoplayChart::Tick> AutoplayChart::TimeTicks(double endSeconds)
{
    const double end = std::isfinite(endSeconds) ? std::max(endSeconds, 0.0) : 0.0;
    // Under two hours, "0.5 h" and "1 h" alone would say too little: minutes read better.
    const bool hours = end >= 2 * 3600;
    const double unit = hours ? 3600 : 60;
    const double span = end / unit;
    // 0.5 (hours only), then 1, 2, 5, 10, 20, 50...
    double step = hours ? 0.5 : 1;
    while (span / step > 10)
    {
        // The power of ten at or below step; the small addition makes up for a logarithm rounded
        // just under a whole number. For 0.5 the decade is 0.1 and the lead 5, so the next step is
        // 1.
        const double decade = std::pow(10.0, std::floor(std::log10(step) + 1e-9));
        const double lead = step / decade;
        step = lead < 1.5 ? 2 * decade : lead < 3 ? 5 * decade : 10 * decade;
    }
    std::vector<Tick> ticks;
    // Each time is i * step, so no error adds up, and the tolerance keeps a last tick that
    // rounding puts just past the end.
    for (int i = 0; i * step <= span * (1 + 1e-9); ++i)
    {
        const double value = i * step;
        ticks.push_back({value * unit, i == 0 ? std::string("0") : Platform::Format(hours ? "{0} h" : "{0} min", value)});
    }
    return ticks;
}

std::string AutoplayChart::Grouped(int64_t value)
{
    // Negated as unsigned, since the smallest int64_t has no positive counterpart and negating it
    // would overflow.
    const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    const std::string digits = std::to_string(magnitude);
    std::string grouped = value < 0 ? "-" : "";
    for (size_t i = 0; i < digits.size(); ++i)
    {
        // A comma goes in where the digits left are a multiple of three: in 1240 before the 2. The
        // test of i keeps 123456 from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0)
        {
            grouped += ',';
        }
        grouped += digits[i];
    }
    return grouped;
}

std::string AutoplayChart::Save(const nlohmann::ordered_json& report, const std::string& path)
{
    const Run run = Read(report);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, Width, Height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr)
    {
        return std::string("cannot make the chart's surface (") + SDL_GetError() + ")";
    }
    Canvas canvas{surface};
    // A new surface is all zero, thus transparent; this makes the background opaque.
    SDL_FillRect(surface, nullptr, canvas.Map(Paper));
    {
        // The block ends the Writer's life before the surface is saved and freed, since its
        // renderer draws on that surface.
        Writer text(surface);

        // Where the run ends: its play time, or the last thing it saw if that came later. A minute at
        // least, so that a run that stopped at once still has a time scale.
        double end = run.PlaySeconds;
        for (const auto& s : run.Samples)
        {
            end = std::max(end, s.Seconds);
        }
        const double axisEnd = std::max(end, 60.0);
        const auto xOf = [&](double seconds) {
            // With an axis of 3600 s, 900 s lands at 56 + 880 / 4 = 276. Tasks and houses do not
            // stretch the axis, so one timed after its end is held at the right edge.
            return PlotLeft + static_cast<int>(std::lround((PlotRight - PlotLeft) * std::clamp(seconds / axisEnd, 0.0, 1.0)));
        };

        // The title, and why the run stopped at its right.
        text.Draw(Platform::Format("Autoplay: {0}, {1}, {2} of play", Counted(run.Tasks.size(), "task", "tasks"),
                                   Counted(run.Houses.size(), "house upgrade", "house upgrades"), PlayTime(end)),
                  PlotLeft, 12, 20, Ink, TextAlign::Left, true);
        if (!run.Stopped.empty())
        {
            text.Draw("stopped: " + run.Stopped, PlotRight, 16, 14, Faint, TextAlign::Right);
        }

        // The grid: quarters of each line's maximum, and the labelled times.
        const auto ticks = TimeTicks(axisEnd);
        for (int i = 0; i <= 4; ++i)
        {
            // Multiplied before dividing: 390 * 4 / 4 reaches the top at 80, whereas 390 / 4 * 4 =
            // 388 would stop 2 pixels short.
            const int y = PlotBottom - (PlotBottom - PlotTop) * i / 4;
            canvas.Line(PlotLeft, y, PlotRight, y, Grid);
            text.Draw(i == 0 ? std::string("0") : Platform::Format("{0}%", i * 25), PlotLeft - 6, y - 7, 12, Faint,
                      TextAlign::Right);
        }
        for (const auto& tick : ticks)
        {
            const int x = xOf(tick.Seconds);
            canvas.Line(x, PlotTop, x, PlotBottom, Grid);
            text.Draw(tick.Label, x, TickLabelTop, 12, Faint, TextAlign::Center);
        }
        text.Draw("Play time", (PlotLeft + PlotRight) / 2, CaptionTop, 14, Ink, TextAlign::Center);

        // A light tick per task done and a mark per house upgrade, under the axis.
        for (double seconds : run.Tasks)
        {
            const int x = xOf(seconds);
            canvas.Line(x, MarkTop, x, MarkBottom - 2, TaskTick);
        }
        for (double seconds : run.Houses)
        {
            canvas.Triangle(xOf(seconds), MarkBottom, 7, HouseMark);
        }
        // Their key, at the right of the caption.
        int keyX = PlotRight - text.Width("house upgrade", 12);
        text.Draw("house upgrade", keyX, CaptionTop + 1, 12, Faint);
        canvas.Triangle(keyX - 9, CaptionTop + 12, 7, HouseMark);
        // The triangle reaches from 14 to 4 pixels left of its text, so 24 leaves a gap of 10
        // before it.
        keyX -= 24 + text.Width("task done", 12);
        text.Draw("task done", keyX, CaptionTop + 1, 12, Faint);
        canvas.Line(keyX - 8, CaptionTop + 3, keyX - 8, CaptionTop + 11, TaskTick, 2);

        // The lines, each over its own maximum, which the legend gives beside its name.
        int legendX = PlotLeft;
        for (const Series& line : Lines)
        {
            double highest = 0;
            for (const auto& s : run.Samples)
            {
                highest = std::max(highest, line.Value(s));
            }
            // At least 1, so a line that is zero throughout stays on the axis without a division
            // by zero.
            const double scale = std::max(highest, 1.0);
            const auto yOf = [&](const AutoplayReport::Sample& s) {
                // With a maximum of 200, a value of 50 gives 390 * 0.25 = 97.5, rounded to 98, so
                // y is 372. Values below 0 sit on the axis.
                return PlotBottom -
                       static_cast<int>(std::lround((PlotBottom - PlotTop) * std::clamp(line.Value(s) / scale, 0.0, 1.0)));
            };
            for (size_t i = 1; i < run.Samples.size(); ++i)
            {
                canvas.Line(xOf(run.Samples[i - 1].Seconds), yOf(run.Samples[i - 1]), xOf(run.Samples[i].Seconds),
                            yOf(run.Samples[i]), line.Colour, 2);
            }
            // One sample makes no segment, so it becomes a 5 by 5 square, shifted by 2 to centre
            // on its point.
            if (run.Samples.size() == 1)
            {
                canvas.Put(xOf(run.Samples[0].Seconds) - 2, yOf(run.Samples[0]) - 2, line.Colour, 5);
            }

            canvas.Line(legendX, 53, legendX + 20, 53, line.Colour, 4);
            legendX += 28;
            // The returned width moves the next entry on; without a font it is 0 and the swatches
            // start 54 pixels apart.
            legendX += text.Draw(Platform::Format("{0} (max {1})", line.Name, Grouped(std::llround(highest))), legendX,
                                 46, 14, line.Colour, TextAlign::Left, true);
            legendX += 26;
        }

        canvas.Line(PlotLeft, PlotBottom, PlotRight, PlotBottom, Axis, 2);
        canvas.Line(PlotLeft, PlotTop, PlotLeft, PlotBottom, Axis, 2);
    }

    std::string error;
    if (IMG_SavePNG(surface, path.c_str()) != 0)
    {
        error = "cannot write " + path + " (" + IMG_GetError() + ")";
    }
    SDL_FreeSurface(surface);
    return error;
}

} // namespace Hearthly::Merge::App
