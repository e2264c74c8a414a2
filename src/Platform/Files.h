#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Hearthly::Platform
{

// File and folder access for the data folder. Nothing throws: operations that can fail
// return false (or nullopt) and, when asked, an error text naming the path and the cause.
class Files
{
public:
    // Replaces the file so that a crash or power loss leaves the old or the new content, never a
    // mix: writes a temporary file in the same folder, syncs it, renames it over the target and
    // syncs the folder. Missing parent folders are created. The temporary file is
    // ".<name>.tmp-<pid>-<counter>-<random>", never one that exists.
    static bool WriteAtomic(const std::filesystem::path& path, std::string_view bytes,
                            std::string* error = nullptr);

    // The steps of an atomic write, for tests that make one of them fail.
    enum class WriteStep
    {
        Write,
        Sync,
        Rename,
        SyncFolder,
    };
    // Asked before each step; true makes that step fail as an I/O error would (EIO).
    using WriteFault = std::function<bool(WriteStep)>;
    static bool WriteAtomic(const std::filesystem::path& path, std::string_view bytes, std::string* error,
                            const WriteFault& fault);
    // Removes what writes of path cut off by a crash left: temporary files beside it that nothing
    // reads. Call it before the first write of a run. Returns how many were removed.
    static int RemoveTemporaries(const std::filesystem::path& path);
    static std::optional<std::string> ReadAll(const std::filesystem::path& path, std::string* error = nullptr);

    static bool CreateDirectories(const std::filesystem::path& path, std::string* error = nullptr);
    // Names of the folders (files) directly in a folder, sorted; empty when it does not exist.
    static std::vector<std::string> ListDirectories(const std::filesystem::path& path);
    static std::vector<std::string> ListFiles(const std::filesystem::path& path);
    static bool Exists(const std::filesystem::path& path);
    // Removes a file or an empty folder. True when nothing is left at the path (also when there was none).
    static bool Remove(const std::filesystem::path& path, std::string* error = nullptr);
    // Renames; fails rather than replaces when the target exists.
    static bool MoveAside(const std::filesystem::path& from, const std::filesystem::path& to,
                          std::string* error = nullptr);
};

} // namespace Hearthly::Platform
