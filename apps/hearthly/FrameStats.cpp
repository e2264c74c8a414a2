/*
 * Measures what frames cost in CPU time and allocations. BeginFrame notes the thread's clock and
 * the running counters, EndFrame appends the differences to three vectors kept in step, one entry
 * per frame, and ToJson condenses them for Write. BeginFrame and EndFrame must be called in pairs
 * on one thread, since the clock belongs to the calling thread.
 */
#include "FrameStats.h"

#include "Platform/Files.h"
#include "Platform/Json.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <ctime>

namespace Hearthly::Merge::App
{

namespace
{
// Time spent sleeping or waiting is left out, because this clock runs only while the thread
// executes.
double ThreadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

struct Spread
{
    double Median = 0;
    double P99 = 0;
    double Worst = 0;
};

Spread SpreadOf(std::vector<double> samples)
{
    if (samples.empty())
    {
        return {};
    }
    std::sort(samples.begin(), samples.end());
    // An even count takes the upper middle: of 4 samples the third is the median. Of 200 samples,
    // index 198 is the P99.
    return {samples[samples.size() / 2], samples[std::min(samples.size() - 1, samples.size() * 99 / 100)],
            samples.back()};
}
} // namespace

FrameStats::FrameStats(Counters counters) : _counters(counters)
{
    // Room for an hour of frames, so recording allocates nothing while a run is measured.
    _ms.reserve(60 * 60 * 60);
    _cpp.reserve(60 * 60 * 60);
    _c.reserve(60 * 60 * 60);
}

void FrameStats::BeginFrame()
{
    _cppStart = _counters.Cpp != nullptr ? _counters.Cpp() : 0;
    _cStart = _counters.C != nullptr ? _counters.C() : 0;
    // The clock is read last here and first in EndFrame, so reading the counters is not charged to
    // the frame.
    _startMs = ThreadCpuMs();
}

void FrameStats::EndFrame()
{
    const double spent = ThreadCpuMs() - _startMs;
    const uint64_t cpp = _counters.Cpp != nullptr ? _counters.Cpp() - _cppStart : 0;
    const uint64_t c = _counters.C != nullptr ? _counters.C() - _cStart : 0;
    _ms.push_back(spent);
    _cpp.push_back(static_cast<double>(cpp));
    _c.push_back(static_cast<double>(c));
}

std::string FrameStats::ToJson() const
{
    const Spread time = SpreadOf(_ms);
    const Spread cpp = SpreadOf(_cpp);
    const Spread c = SpreadOf(_c);
    nlohmann::ordered_json out;
    out["frames"] = _ms.size();
    out["median_ms"] = time.Median;
    out["p99_ms"] = time.P99;
    out["worst_ms"] = time.Worst;
    out["cpp_allocs_median"] = cpp.Median;
    out["cpp_allocs_max"] = cpp.Worst;
    out["c_allocs_median"] = c.Median;
    out["c_allocs_max"] = c.Worst;
    // Without a counter its figures are 0, as for frames that allocate nothing; this flag tells
    // the two apart.
    out["allocations_counted"] = _counters.Cpp != nullptr && _counters.C != nullptr;
    return Platform::Json::Dump(out, 2) + "\n";
}

bool FrameStats::Write(const std::filesystem::path& path, std::string& error) const
{
    return Platform::Files::WriteAtomic(path, ToJson(), &error);
}

} // namespace Hearthly::Merge::App
