#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Hearthly::Merge::App
{

// What the frames of a headless run cost the main thread (--frame-stats FILE.json): the CPU time
// of each frame and the allocations it made, C++ (operator new) and C (malloc and its kin, SDL's
// among them), as far as the program counts them.
class FrameStats
{
public:
    // The calling thread's allocations so far; null when the program does not count them.
    struct Counters
    {
        uint64_t (*Cpp)() = nullptr;
        uint64_t (*C)() = nullptr;
    };

    explicit FrameStats(Counters counters);

    void BeginFrame();
    void EndFrame();
    size_t Frames() const { return _ms.size(); }

    // The figures as JSON text: frames, median_ms, p99_ms, worst_ms, cpp_allocs_median,
    // cpp_allocs_max, c_allocs_median, c_allocs_max, allocations_counted.
    std::string ToJson() const;
    // Written atomically; false and the reason in error when it could not be.
    bool Write(const std::filesystem::path& path, std::string& error) const;

private:
    Counters _counters;
    double _startMs = 0;
    uint64_t _cppStart = 0;
    uint64_t _cStart = 0;
    std::vector<double> _ms;
    std::vector<double> _cpp;
    std::vector<double> _c;
};

} // namespace Hearthly::Merge::App
