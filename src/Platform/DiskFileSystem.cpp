/*
 * Implements the file system interface by forwarding each call to the matching function in Files.
 * Paths, error pointers and results pass through unchanged, so the behaviour on failure is
 * whatever Files defines. The object's only state is the fault hook, which atomic writes alone
 * use.
 */
#include "Platform/DiskFileSystem.h"

namespace Hearthly::Platform
{

bool DiskFileSystem::WriteAtomic(const std::filesystem::path& path, std::string_view bytes, std::string* error)
{
    // The hook goes along with every write, so a fault given at construction stays in force for
    // the object's whole life.
    return Files::WriteAtomic(path, bytes, error, _fault);
}

std::optional<std::string> DiskFileSystem::ReadAll(const std::filesystem::path& path, std::string* error)
{
    return Files::ReadAll(path, error);
}

bool DiskFileSystem::Exists(const std::filesystem::path& path)
{
    return Files::Exists(path);
}

bool DiskFileSystem::CreateDirectories(const std::filesystem::path& path, std::string* error)
{
    return Files::CreateDirectories(path, error);
}

bool DiskFileSystem::MoveAside(const std::filesystem::path& from, const std::filesystem::path& to,
                               std::string* error)
{
    return Files::MoveAside(from, to, error);
}

std::vector<std::string> DiskFileSystem::ListDirectories(const std::filesystem::path& path)
{
    return Files::ListDirectories(path);
}

std::vector<std::string> DiskFileSystem::ListFiles(const std::filesystem::path& path)
{
    return Files::ListFiles(path);
}

bool DiskFileSystem::Remove(const std::filesystem::path& path, std::string* error)
{
    return Files::Remove(path, error);
}

} // namespace Hearthly::Platform
