/*
 * Drives the frame statistics with hand-moved allocation counters and checks the JSON they report,
 * both as a string and as a written file. A frame's allocations are the growth of a counter
 * between BeginFrame and EndFrame, so the counters need no reset.
 */
#include "FrameStats.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace Hearthly::Merge::App
{
namespace
{

// Counters the test moves by hand: each frame "allocates" what the test says.
uint64_t CppSoFar = 0;
// Kept apart from the C++ count so that a mix-up of the two readers shows in the results.
uint64_t CSoFar = 0;
uint64_t ReadCpp()
{
    return CppSoFar;
}
uint64_t ReadC()
{
    return CSoFar;
}

TEST(FrameStatsTest, ReportsTheFramesAndTheAllocationsOfEachFrame)
{
    FrameStats stats({&ReadCpp, &ReadC});
    // Allocations between frames (the runner's own work) are not the frames'.
    const struct
    {
        uint64_t Cpp;
        uint64_t C;
    } frames[] = {{0, 0}, {2, 10}, {0, 0}, {0, 1}, {7, 0}};
    for (const auto& frame : frames)
    {
        // Growth outside the frame must not count: measured from the previous EndFrame, the C++
        // maximum would read 107 instead of 7.
        CppSoFar += 100;
        CSoFar += 100;
        stats.BeginFrame();
        CppSoFar += frame.Cpp;
        CSoFar += frame.C;
        stats.EndFrame();
    }
    const auto json = nlohmann::json::parse(stats.ToJson());
    EXPECT_EQ(json["frames"], 5);
    // Sorted, the C++ counts are 0, 0, 0, 2, 7 and the C counts 0, 0, 0, 1, 10, so both medians
    // are 0.
    EXPECT_EQ(json["cpp_allocs_median"], 0);
    EXPECT_EQ(json["cpp_allocs_max"], 7);
    EXPECT_EQ(json["c_allocs_median"], 0);
    EXPECT_EQ(json["c_allocs_max"], 10);
    EXPECT_EQ(json["allocations_counted"], true);
    // The test does not control the frame times, so only their presence, sign and order can be
    // checked.
    for (const char* time : {"median_ms", "p99_ms", "worst_ms"})
    {
        ASSERT_TRUE(json.contains(time)) << time;
        EXPECT_GE(json[time].get<double>(), 0.0) << time;
    }
    EXPECT_LE(json["median_ms"].get<double>(), json["worst_ms"].get<double>());
}

TEST(FrameStatsTest, WithoutCountersTheAllocationsReadZeroAndSaySo)
{
    FrameStats stats({});
    stats.BeginFrame();
    stats.EndFrame();
    const auto json = nlohmann::json::parse(stats.ToJson());
    EXPECT_EQ(json["frames"], 1);
    EXPECT_EQ(json["cpp_allocs_max"], 0);
    EXPECT_EQ(json["allocations_counted"], false);

    // The test does not create this subfolder before writing into it.
    const auto path = std::filesystem::path(::testing::TempDir()) / "frame-stats-test" / "frames.json";
    std::string error;
    ASSERT_TRUE(stats.Write(path, error)) << error;
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_EQ(nlohmann::json::parse(text.str())["frames"], 1);
    // Relies on the write above, which left frames.json as a plain file, so no folder can be made
    // beneath it.
    EXPECT_FALSE(stats.Write(path / "not-a-folder" / "x.json", error)) << "a file stands where a folder should";
    EXPECT_FALSE(error.empty());
}

} // namespace
} // namespace Hearthly::Merge::App
