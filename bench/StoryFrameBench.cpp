// The farm as a new player first sees it: the shipped content with its story (the first dialog up,
// the task strip, the HUD, the seeds and stars of the farm), drawn by SDL's software renderer on the
// offscreen driver at 360x640, 540x960 and 1080x1920. Counters: median_ms, p99_ms and worst_ms of
// the main thread's CPU time per frame; the C++ allocations (cpp_allocs_median, cpp_allocs_max) and
// the main thread's C allocations, SDL's mallocs among them (c_allocs_median, c_allocs_max), per
// warm frame. frame_ratio_to_540 is this size's median over the 540x960 one, once that has run.
// The slowest frame's own account: worst_user_ms and worst_kernel_ms (getrusage's resolution),
// worst_page_faults, worst_preempted; and machine_memory_stall_ms, how long some task on the machine
// waited for memory during the run. A worst frame of tens of milliseconds once in a long run, with
// the kernel's time and page faults in it while the machine stalled on memory, was reclaim charged
// to the thread, not the game's drawing.

#include "GameApp.h"
#include "GameContent.h"
#include "Platform/ManualClock.h"
#include "Platform/MemoryKeyValueStore.h"
#include "Platform/Scheduler.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/CountingAllocator.h"
#include "FrameBenchSupport.h"

using namespace Hearthly;
using namespace Hearthly::Merge;
using namespace Hearthly::Merge::App;
using namespace Hearthly::Merge::App::Bench;

namespace
{

double& MedianAt540()
{
    static double median = 0;
    return median;
}

void BM_StoryFrame(benchmark::State& state)
{
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    SdlShell& shell = ShellOfSize(width, height);
    Platform::ManualClock clock;
    Platform::Scheduler loop{clock};
    Platform::CapturingLog log;
    Platform::MemoryKeyValueStore store;
    NoClipboard clipboard;
    GameApp app(GameApp::Environment{log, clock, loop, shell.Renderer(), shell.Audio(), store, clipboard,
                                     StoryContent().Pack(), *StoryContent().Scene(), true, 1});
    for (int i = 0; i < 600 && !app.IsReadyToPlay(); ++i)
    {
        StepFrame(loop, app, shell.Renderer());
    }
    app.PressPlay();
    // The board comes up, the first dialog opens and writes its first line; pools and caches warm.
    for (int i = 0; i < 600; ++i)
    {
        StepFrame(loop, app, shell.Renderer());
    }
    std::vector<double> samples;
    std::vector<double> cpp;
    std::vector<double> c;
    samples.reserve(1 << 16);
    cpp.reserve(1 << 16);
    c.reserve(1 << 16);
    const uint64_t unchangedBefore = shell.Renderer().UnchangedFrames();
    const uint64_t partialBefore = shell.Renderer().PartialFrames();
    uint64_t frames = 0;
    // The slowest frame's own account, to tell the game's cost from the machine's.
    double slowest = -1;
    ThreadUsage slowestUsage;
    const long long stallBefore = MemoryStallMicroseconds();
    for (auto _ : state)
    {
        ++frames;
        const uint64_t cppBefore = Hearthly::Platform::AllocationCounters::Allocations();
        const uint64_t cBefore = Hearthly::Platform::AllocationCounters::CAllocations();
        const ThreadUsage usageBefore = ThreadUsage::Now();
        const double start = ThreadCpuMs();
        StepFrame(loop, app, shell.Renderer());
        const double spent = ThreadCpuMs() - start;
        if (spent > slowest)
        {
            slowest = spent;
            slowestUsage = ThreadUsage::Now() - usageBefore;
        }
        cpp.push_back(static_cast<double>(Hearthly::Platform::AllocationCounters::Allocations() - cppBefore));
        c.push_back(static_cast<double>(Hearthly::Platform::AllocationCounters::CAllocations() - cBefore));
        samples.push_back(spent);
        state.SetIterationTime(spent / 1000.0);
    }
    const Spread time = SpreadOf(samples);
    const Spread cppSpread = SpreadOf(cpp);
    const Spread cSpread = SpreadOf(c);
    state.counters["median_ms"] = time.Median;
    state.counters["p99_ms"] = time.P99;
    state.counters["worst_ms"] = time.Worst;
    state.counters["worst_user_ms"] = slowestUsage.UserMs;
    state.counters["worst_kernel_ms"] = slowestUsage.SystemMs;
    state.counters["worst_page_faults"] = static_cast<double>(slowestUsage.MinorFaults + slowestUsage.MajorFaults);
    state.counters["worst_preempted"] = static_cast<double>(slowestUsage.Preempted);
    const long long stallAfter = MemoryStallMicroseconds();
    if (stallBefore >= 0 && stallAfter >= 0)
    {
        state.counters["machine_memory_stall_ms"] = static_cast<double>(stallAfter - stallBefore) / 1000.0;
    }
    state.counters["cpp_allocs_median"] = cppSpread.Median;
    state.counters["cpp_allocs_max"] = cppSpread.Worst;
    state.counters["c_allocs_median"] = cSpread.Median;
    state.counters["c_allocs_max"] = cSpread.Worst;
    if (width == 540 && height == 960)
    {
        MedianAt540() = time.Median;
    }
    if (MedianAt540() > 0)
    {
        state.counters["frame_ratio_to_540"] = time.Median / MedianAt540();
    }
    const uint64_t unchanged = shell.Renderer().UnchangedFrames() - unchangedBefore;
    const uint64_t partial = shell.Renderer().PartialFrames() - partialBefore;
    state.counters["unchanged_frames"] = static_cast<double>(unchanged);
    state.counters["partial_frames"] = static_cast<double>(partial);
    state.counters["whole_frames"] = static_cast<double>(frames - unchanged - partial);
    state.counters["playing"] = app.IsPlaying() ? 1 : 0;
}
BENCHMARK(BM_StoryFrame)
    ->Args({540, 960})
    ->Args({360, 640})
    ->Args({1080, 1920})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

} // namespace
