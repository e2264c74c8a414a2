#pragma once

#include <filesystem>

namespace Hearthly::Merge::App
{

// A headless run without --data-dir must neither read nor change the player's saved game: it gets
// a fresh folder of its own, removed at the end.
class ScratchFolder
{
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Empty when no folder could be made.
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

} // namespace Hearthly::Merge::App
