#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Hearthly::Platform
{

// The file access the save system needs, behind an interface so that tests can make any step of
// a write fail. May be called from a worker thread: implementations keep no shared state.
class IFileSystem
{
public:
    virtual ~IFileSystem() = default;
    // Old or new content after a crash, never a mix (see Files::WriteAtomic).
    virtual bool WriteAtomic(const std::filesystem::path& path, std::string_view bytes, std::string* error) = 0;
    virtual std::optional<std::string> ReadAll(const std::filesystem::path& path, std::string* error) = 0;
    virtual bool Exists(const std::filesystem::path& path) = 0;
    virtual bool CreateDirectories(const std::filesystem::path& path, std::string* error) = 0;
    // Fails rather than replaces when the target exists.
    virtual bool MoveAside(const std::filesystem::path& from, const std::filesystem::path& to,
                           std::string* error) = 0;
    virtual std::vector<std::string> ListDirectories(const std::filesystem::path& path) = 0;
    virtual std::vector<std::string> ListFiles(const std::filesystem::path& path) = 0;
    virtual bool Remove(const std::filesystem::path& path, std::string* error) = 0;
};

} // namespace Hearthly::Platform
