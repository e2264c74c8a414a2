/*
 * Times the loading and checking of the shipped content together and then each step alone, so that
 * a slower start can be traced to one of them.
 */
#include "Config/ContentChecker.h"
#include "Config/ContentPack.h"

#include <benchmark/benchmark.h>

namespace
{

using Hearthly::Merge::Config::ContentChecker;
using Hearthly::Merge::Config::ContentPack;

// Runs at every start of the game: load the shipped pack and check it.
void LoadAndCheckShippedPack(benchmark::State& state)
{
    // Lives outside the loop so that the last pass's count can be reported after timing ends.
    std::size_t problems = 0;
    for (auto _ : state)
    {
        auto lines = ContentChecker::LoadAndCheck(HEARTHLY_CONTENT_DIR);
        problems = lines.size();
        benchmark::DoNotOptimize(lines.data());
    }
    state.counters["problems"] = static_cast<double>(problems);
}
BENCHMARK(LoadAndCheckShippedPack)->Unit(benchmark::kMillisecond);

void LoadShippedPack(benchmark::State& state)
{
    for (auto _ : state)
    {
        // Made anew in each pass, so no pass starts with another's lines.
        std::vector<std::string> problems;
        auto pack = ContentPack::Load(HEARTHLY_CONTENT_DIR, problems);
        // Keeps the compiler from dropping work whose result nothing reads.
        benchmark::DoNotOptimize(pack.get());
    }
}
BENCHMARK(LoadShippedPack)->Unit(benchmark::kMillisecond);

// Loads the pack once before the timed loop, so only the check is measured.
void CheckLoadedShippedPack(benchmark::State& state)
{
    std::vector<std::string> problems;
    auto pack = ContentPack::Load(HEARTHLY_CONTENT_DIR, problems);
    for (auto _ : state)
    {
        auto lines = ContentChecker::Check(*pack);
        benchmark::DoNotOptimize(lines.data());
    }
}
BENCHMARK(CheckLoadedShippedPack)->Unit(benchmark::kMillisecond);

} // namespace
