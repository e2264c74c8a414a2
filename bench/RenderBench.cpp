// Frame cost of the drawing layers on SDL's offscreen software renderer: the
// slowest case a machine can hit, and the one the headless runs use.
#include "Platform/NullRenderer.h"
#include "Platform/Sdl/SdlRenderer.h"
#include "Platform/Sdl/SdlSystem.h"
#include "Platform/Sdl/SdlWindow.h"
#include "Platform/Tween/Tweener.h"
#include "UI/Widgets/Button.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/Panel.h"
#include "UI/Widgets/ProgressBar.h"
#include "UI/Widgets/ScrollList.h"
#include "UI/Widgets/UiCanvas.h"

#include <benchmark/benchmark.h>

#include <ctime>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "Platform/CountingAllocator.h"

namespace
{
using namespace Hearthly::Platform;
using namespace Hearthly::Merge;

// Per-frame CPU times, for the median and the 99th percentile.
class FrameTimes
{
  public:
    // Room for every frame up front, so the timing itself allocates nothing while measured.
    void Reserve() { _ms.reserve(1 << 16); }
    void Start()
    {
        // The clock is read before the allocation count and Stop() reads them in the same order,
        // so the small cost of the counter read falls inside the timed span while the clock calls
        // stay out of the allocations that matter.
        _start = CpuMs();
        _allocations = static_cast<long long>(Hearthly::Platform::AllocationCounters::Allocations());
    }
    void Stop()
    {
        // This push_back runs before the allocation count is read again. Reserve() makes room for
        // 65,536 frames; without it, or in a longer run, the growth of this vector would be
        // charged to the frame being measured.
        _ms.push_back(CpuMs() - _start);
        // The first three frames are timed but their allocations are left out. Report() must
        // subtract the same 3: after 10 frames the sum covers frames 4 to 10, and it is divided by
        // 7.
        if (++_frames > 3) // once the caches are warm
        {
            _steadyAllocations += static_cast<long long>(Hearthly::Platform::AllocationCounters::Allocations()) - _allocations;
        }
    }
    void Report(benchmark::State& state)
    {
        // With no frames, _ms.size() - 1 would wrap around and the indexing below would read past
        // the vector.
        if (_ms.empty())
        {
            return;
        }
        std::sort(_ms.begin(), _ms.end());
        // Both figures are picked from the sorted list without interpolation. With 1,000 frames
        // the median is index 500, and the 99th percentile is 0.99 * 999 = 989.01, cut to index
        // 989.
        state.counters["median_ms"] = _ms[_ms.size() / 2];
        state.counters["p99_ms"] = _ms[static_cast<size_t>(0.99 * static_cast<double>(_ms.size() - 1))];
        state.counters["allocs/frame"] =
            _frames > 3 ? static_cast<double>(_steadyAllocations) / static_cast<double>(_frames - 3) : 0;
    }

  private:
    // CPU time of this thread, as a frame costs it.
    static double CpuMs()
    {
        timespec t{};
        // The thread's own clock stands still while the thread is blocked or preempted, so load
        // from other processes distorts the figures less. Work done on other threads does not show
        // up here.
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
    }

    double _start = 0;
    long long _allocations = 0;
    long long _frames = 0;
    long long _steadyAllocations = 0;
    std::vector<double> _ms;
};

// Members are destroyed in reverse order, so the renderer goes before the window it was created
// on, and the window before the system. Keep the declarations in this order.
struct Screen
{
    std::unique_ptr<SdlSystem> System;
    std::unique_ptr<SdlWindow> Window;
    std::unique_ptr<SdlRenderer> Renderer;
    std::vector<std::string> Sprites;
};

Screen& TheScreen()
{
    // Built on the first call and shared by the benchmarks that draw. They call TheScreen() ahead
    // of their timed loops, so start-up and sprite loading stay out of the frame times.
    static Screen screen = []
    {
        Screen s;
        std::string error;
        s.System = SdlSystem::Start({.Headless = true}, error);
        s.Window = SdlWindow::Create({}, error);
        s.Renderer = SdlRenderer::Create(*s.Window, {}, error);
        const char* glyphs[] = {"\xF0\x9F\xAA\xB5", "\xF0\x9F\x8D\x8E", "\xF0\x9F\xAA\xA8",
                                "\xF0\x9F\x8C\xBD", "\xF0\x9F\x8C\xBE", "\xF0\x9F\xAA\x99",
                                "\xF0\x9F\x92\x8E", "\xE2\xAD\x90"};
        std::vector<PictureLook> defs;
        // Glyph and scale both follow i % 8, so a glyph comes in one size, from 0.5 to 0.85. Every
        // third picture has a badge; as i is then a multiple of 3, i % 9 + 1 gives just 1, 4 or 7.
        for (int i = 0; i < 64; ++i)
        {
            PictureLook d;
            d.Name = "S" + std::to_string(i);
            d.Glyph = glyphs[i % 8];
            d.Scale = 0.5f + 0.05f * static_cast<float>(i % 8);
            d.Badge = i % 3 == 0 ? std::to_string(i % 9 + 1) : "";
            s.Sprites.push_back(d.Name);
            defs.push_back(d);
        }
        s.Renderer->LoadSprites(defs);
        return s;
    }();
    return screen;
}

// 400 board pictures and 40 texts per frame, as a crowded board with its HUD.
void BM_Frame400Sprites40Texts(benchmark::State& state)
{
    Screen& screen = TheScreen();
    SdlRenderer& r = *screen.Renderer;
    std::vector<std::string> texts;
    // The strings are made ahead of the loop, from "Counter 0" to "Counter 1443", so building them
    // is not counted as drawing.
    for (int i = 0; i < 40; ++i)
    {
        texts.push_back("Counter " + std::to_string(i * 37));
    }
    TextStyle style;
    style.Size = 22;
    style.Colour = Color::White();
    FrameTimes times;
    times.Reserve();
    for (auto _ : state)
    {
        times.Start();
        r.BeginFrame();
        r.Clear({60, 120, 60, 255});
        for (int i = 0; i < 400; ++i)
        {
            // Twenty columns and twenty rows at a step of 27, half the 54 of a picture, so
            // neighbours overlap and pixels are blended several times. Picture 399 lands at x =
            // 513, y = 613.
            const float x = static_cast<float>(i % 20) * 27.0f;
            const float y = static_cast<float>(i / 20) * 27.0f + 100;
            r.DrawSprite(screen.Sprites[static_cast<size_t>(i) % screen.Sprites.size()], {x, y, 54, 54});
        }
        for (int i = 0; i < 40; ++i)
        {
            // Four columns of 135 and ten rows of 25 below the pictures: text 39 sits at x = 405,
            // y = 925.
            r.DrawText(texts[static_cast<size_t>(i)],
                       {static_cast<float>(i % 4) * 135, 700 + static_cast<float>(i / 4) * 25, 135, 25},
                       style);
        }
        r.EndFrame();
        times.Stop();
    }
    times.Report(state);
}
BENCHMARK(BM_Frame400Sprites40Texts)->Unit(benchmark::kMillisecond);

// A HUD-sized widget tree laid out and drawn, with 20 pictures in flight.
void BM_InterfaceFrame(benchmark::State& state)
{
    Screen& screen = TheScreen();
    SdlRenderer& r = *screen.Renderer;
    Tweener tweener;
    Ui::UiCanvas canvas;
    auto& top = canvas.Add<Ui::Panel>("hud.top");
    top.Place(Ui::Anchor::Top, {0, 0}, {540, 90});
    for (int i = 0; i < 4; ++i)
    {
        // The four counters start at x = 10, 140, 270 and 400. The last one ends at 520, inside
        // the 540 of the panel.
        auto& counter = top.Add<Ui::Button>("hud.counter" + std::to_string(i), std::to_string(1000 + i));
        counter.Icon = screen.Sprites[static_cast<size_t>(i)];
        counter.Place(Ui::Anchor::Left, {10 + 130.0f * static_cast<float>(i), 0}, {120, 60});
    }
    auto& list = canvas.Add<Ui::ScrollList>("tasks");
    list.Place(Ui::Anchor::Right, {-10, 0}, {150, 400});
    // Twelve rows of height 90 come to 1,080, well over the list's height of 400, so the list
    // holds more than fits in its view.
    for (int i = 0; i < 12; ++i)
    {
        auto& row = list.Add<Ui::Panel>("task" + std::to_string(i));
        row.Place(Ui::Anchor::TopLeft, {0, 0}, {0, 90});
        auto& label = row.Add<Ui::Label>("label", "Bring three planks");
        label.Wrap = true;
        label.FontSize = 16;
        row.Add<Ui::ProgressBar>("bar").Place(Ui::Anchor::Bottom, {0, -6}, {120, 14});
    }
    // Sized before the tweens are made and not resized afterwards: the tweens move these elements
    // in place, and growing the vector would relocate them.
    std::vector<Vector2> flights(20);
    for (size_t i = 0; i < flights.size(); ++i)
    {
        tweener.Move(flights[i], Vector2{500, 40}, 500)
            .From(Vector2{static_cast<float>(i) * 20, 800})
            .SetLoops(-1);
    }
    FrameTimes times;
    times.Reserve();
    for (auto _ : state)
    {
        times.Start();
        // A fixed step instead of the real elapsed time, so the pictures pass through the same
        // positions in each run. One flight of 500 takes about 30 steps.
        tweener.Update(16.7f);
        r.BeginFrame();
        r.Clear({60, 120, 60, 255});
        canvas.Render(r);
        for (size_t i = 0; i < flights.size(); ++i)
        {
            r.DrawSprite(screen.Sprites[i], {flights[i].x, flights[i].y, 48, 48});
        }
        r.EndFrame();
        times.Stop();
    }
    times.Report(state);
}
BENCHMARK(BM_InterfaceFrame)->Unit(benchmark::kMillisecond);

// The tween pool alone: 1000 tweens, a sixth of them ending and restarting every frame.
void BM_TweenerUpdate(benchmark::State& state)
{
    Tweener tweener(nullptr, 1024);
    std::vector<float> values(1000);
    int started = 0;
    for (size_t i = 0; i < values.size(); ++i)
    {
        // Durations run from 100 to 183.5 in steps of 16.7, one update apart, which spreads the
        // ends of the tweens over successive frames.
        tweener.To(values[i], 1.0f, 100.0f + static_cast<float>(i % 6) * 16.7f).SetLoops(-1, LoopType::Yoyo);
    }
    FrameTimes times;
    times.Reserve();
    for (auto _ : state)
    {
        times.Start();
        // On top of the endless tweens, 20 short ones start per frame. At a length of 50 they need
        // three updates (3 * 16.7 = 50.1), and the running index passes through all 1,000 values
        // in 50 frames.
        for (int i = 0; i < 20; ++i)
        {
            tweener.To(values[static_cast<size_t>(started++ % 1000)], 2.0f, 50).OnComplete([] {});
        }
        tweener.Update(16.7f);
        times.Stop();
    }
    times.Report(state);
}
BENCHMARK(BM_TweenerUpdate)->Unit(benchmark::kMicrosecond);

} // namespace
