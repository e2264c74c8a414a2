#pragma once

#include "Platform/Files.h"
#include "Platform/IFileSystem.h"

#include <map>
#include <mutex>
#include <set>
#include <string>

namespace Hearthly::Platform
{

// Files in memory, for tests and runs without a data folder. Like a disk it knows what is durable:
// an atomic write's rename is durable only once the folder is synced, so Crash() can show what a
// power loss at any step leaves. A fault hook makes chosen steps fail. Safe to use from a worker.
class MemoryFileSystem final : public IFileSystem
{
public:
    bool WriteAtomic(const std::filesystem::path& path, std::string_view bytes, std::string* error) override;
    std::optional<std::string> ReadAll(const std::filesystem::path& path, std::string* error) override;
    bool Exists(const std::filesystem::path& path) override;
    bool CreateDirectories(const std::filesystem::path& path, std::string* error) override;
    bool MoveAside(const std::filesystem::path& from, const std::filesystem::path& to, std::string* error) override;
    std::vector<std::string> ListDirectories(const std::filesystem::path& path) override;
    std::vector<std::string> ListFiles(const std::filesystem::path& path) override;
    bool Remove(const std::filesystem::path& path, std::string* error) override;

    void SetFault(Files::WriteFault fault);
    // Puts a file as it stands (durable), e.g. a damaged board for a test.
    void Put(const std::filesystem::path& path, std::string bytes);
    // Back to what was durable, as a restart after a power loss would find it.
    void Crash();
    // File names, for checks that nothing else (temporary files) was left.
    std::vector<std::string> FileNames() const;
    int WriteCount() const;

private:
    mutable std::mutex _mutex;
    std::map<std::string, std::string> _files;
    std::map<std::string, std::string> _durable;
    std::set<std::string> _folders;
    Files::WriteFault _fault;
    int _writes = 0;
};

} // namespace Hearthly::Platform
