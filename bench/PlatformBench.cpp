/*
 * Measures the cost of storing settings and of turning values into text. The store benchmarks work
 * on a real SQLite file in a temporary folder of their own, which they delete once the store
 * objects in the inner scopes are closed. The text benchmarks touch no disk and time a float
 * conversion and a date written and parsed again.
 */
#include "Platform/CapturingLog.h"
#include "Platform/Json.h"
#include "Platform/LocalDateTime.h"
#include "Platform/RealText.h"
#include "Platform/SqliteKeyValueStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace
{

using namespace Hearthly::Platform;
namespace fs = std::filesystem;

fs::path TemporaryFolder()
{
    std::string pattern = (fs::temp_directory_path() / "hearthly-bench-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so it needs a writable string, and the same
    // string then holds the folder's real name.
    if (mkdtemp(pattern.data()) == nullptr)
        std::abort();
    return pattern;
}

// One changed record per flush, as the save code does after a change: the cost is the synced commit.
void KeyValueStoreFlushOneRecord(benchmark::State& state)
{
    const fs::path folder = TemporaryFolder();
    CapturingLog log;
    {
        SqliteKeyValueStore store(folder / "prefs.sqlite", log);
        const std::string record(static_cast<std::size_t>(state.range(0)), 'x');
        int counter = 0;
        for (auto _ : state)
        {
            // The growing counter makes every record differ from the last one, so each flush has a
            // change to write.
            store.SetString("PlayerInfo_1.07", record + std::to_string(++counter));
            benchmark::DoNotOptimize(store.Flush());
        }
    }
    fs::remove_all(folder);
}
BENCHMARK(KeyValueStoreFlushOneRecord)->Arg(200)->Arg(20'000)->Unit(benchmark::kMicrosecond);

void KeyValueStoreOpenWithManyKeys(benchmark::State& state)
{
    const fs::path folder = TemporaryFolder();
    CapturingLog log;
    {
        // This scope closes the filling store before the timed loop opens the same file again.
        SqliteKeyValueStore store(folder / "prefs.sqlite", log);
        for (int i = 0; i < state.range(0); ++i)
            store.SetString("Task_" + std::to_string(i) + "_1.07", "{\"State\":2}");
    }
    for (auto _ : state)
    {
        SqliteKeyValueStore store(folder / "prefs.sqlite", log);
        benchmark::DoNotOptimize(store.HasKey("Task_1_1.07"));
    }
    fs::remove_all(folder);
}
BENCHMARK(KeyValueStoreOpenWithManyKeys)->Arg(500)->Unit(benchmark::kMicrosecond);

void RealTextFloat(benchmark::State& state)
{
    float value = 0.008333334f;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(RealText::Float(value));
        value += 1.25f;
    }
}
BENCHMARK(RealTextFloat);

void IsoDateRoundTrip(benchmark::State& state)
{
    const LocalDateTime value = *LocalDateTime::FromParts(2024, 3, 5, 14, 7, 9, 2'500'000, 60);
    for (auto _ : state)
        benchmark::DoNotOptimize(LocalDateTime::ParseIso(value.ToIsoString()));
}
BENCHMARK(IsoDateRoundTrip);

} // namespace
