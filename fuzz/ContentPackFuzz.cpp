// The content loader on a fuzzed file: a copy of the shipped content, made once, with one of its
// files (picked by the first byte) replaced by the input, loaded and checked.
#include "Config/ContentChecker.h"
#include "Config/ContentPack.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;
using Pack = Hearthly::Merge::Config::ContentPack;

// The first thirteen keep their numbers, so that the inputs kept for them still reach them.
constexpr std::array<std::string_view, 18> Files{
    Pack::GameFile,   Pack::ChestsFile,     Pack::MergeChainsFile, Pack::ValuesFile,     Pack::PricesFile,
    Pack::StorehouseFile, Pack::CharactersFile, Pack::PlayerStatsFile, Pack::BuildingsFile, Pack::SpritesFile,
    Pack::TextsFile,  Pack::LevelsFile,     Pack::AudioFile,
    // The story's task graph, the map and its tiles, the bank and the test store.
    "tasks/Farm.json", "levels/farm.tmj", "levels/tiles.tsj", "config/bank.json", "config/teststore.json",
};

const fs::path& Copy()
{
    static const fs::path copy = [] {
        // The process id keeps fuzzers running side by side out of each other's folder; leftovers
        // under a reused id are removed first.
        const fs::path folder = fs::temp_directory_path() / ("hearthly-content-fuzz-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::copy(HEARTHLY_CONTENT_DIR, folder, fs::copy_options::recursive);
        return folder;
    }();
    return copy;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const fs::path& folder = Copy();
    // A first byte of 14 gives 14 % 13 = 1, the chests file. Adding or moving an entry in Files
    // changes which file a kept input reaches.
    const fs::path file = folder / Files[data[0] % Files.size()];
    const fs::path original = file.string() + ".original";
    if (!fs::exists(original))
        fs::copy_file(file, original);
    {
        // The inner scope closes the stream, so the bytes are on file before the loader reads
        // them.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    (void)Hearthly::Merge::Config::ContentChecker::LoadAndCheck(folder);
    fs::copy_file(original, file, fs::copy_options::overwrite_existing);
    return 0;
}
