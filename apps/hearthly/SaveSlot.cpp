/*
 * Works out a custom level's folder from its map file: a readable name plus a hash of the full
 * path. Changing either rule would send levels already played to new, empty folders.
 */
#include "SaveSlot.h"

#include <cstdint>
#include <cstdio>

namespace Hearthly::Merge::App
{

std::filesystem::path SaveSlot::ForCustomLevel(const std::filesystem::path& dataFolder,
                                               const std::filesystem::path& levelFile)
{
    // The error_code forms report failure without throwing.
    std::error_code error;
    auto full = std::filesystem::weakly_canonical(levelFile, error);
    if (error)
        full = std::filesystem::absolute(levelFile, error);
    // FNV-1a: stable across runs and builds, enough to tell two maps of the same name apart.
    uint64_t hash = 14695981039346656037ull;
    for (const unsigned char c : full.string())
    {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    // Sixteen hex digits and the terminator; the folder name uses only the first eight digits.
    char suffix[17];
    std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(hash));
    std::string name;
    for (const char c : levelFile.stem().string())
    {
        // Works byte by byte: "My Map" becomes "My_Map", and a two-byte UTF-8 letter becomes two
        // underscores.
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        name.push_back(plain ? c : '_');
    }
    if (name.empty() || name.size() > 64)
        name = name.empty() ? "level" : name.substr(0, 64);
    return dataFolder / "custom-levels" / (name + "-" + std::string(suffix, 8));
}

} // namespace Hearthly::Merge::App
