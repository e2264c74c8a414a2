#pragma once

#include <filesystem>
#include <string>

namespace Hearthly::Merge::App
{

// Where a game keeps its store and board files inside the data folder.
class SaveSlot
{
public:
    SaveSlot() = delete;

    // A level given on the command line plays in a folder of its own, named after the map file
    // and a hash of its full path: "<data>/custom-levels/<name>-<hash>".
    static std::filesystem::path ForCustomLevel(const std::filesystem::path& dataFolder,
                                                const std::filesystem::path& levelFile);
};

} // namespace Hearthly::Merge::App
