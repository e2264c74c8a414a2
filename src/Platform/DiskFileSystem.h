/*
 * Declares the file system that works on the actual disk, so that code written against IFileSystem
 * can use it through the interface. It adds no caching or state of its own apart from an optional
 * write fault chosen at construction.
 */
#pragma once

#include "Platform/Files.h"
#include "Platform/IFileSystem.h"

namespace Hearthly::Platform
{

// The real disk, through Files. A fault hook (tests only) makes chosen steps of atomic writes fail.
class DiskFileSystem final : public IFileSystem
{
public:
    DiskFileSystem() = default;
    // The hook is taken by value and moved into the member, so the object keeps its own.
    explicit DiskFileSystem(Files::WriteFault fault) : _fault(std::move(fault)) {}

    bool WriteAtomic(const std::filesystem::path& path, std::string_view bytes, std::string* error) override;
    std::optional<std::string> ReadAll(const std::filesystem::path& path, std::string* error) override;
    bool Exists(const std::filesystem::path& path) override;
    bool CreateDirectories(const std::filesystem::path& path, std::string* error) override;
    bool MoveAside(const std::filesystem::path& from, const std::filesystem::path& to, std::string* error) override;
    std::vector<std::string> ListDirectories(const std::filesystem::path& path) override;
    std::vector<std::string> ListFiles(const std::filesystem::path& path) override;
    bool Remove(const std::filesystem::path& path, std::string* error) override;

private:
    // Left default-constructed by the default constructor; there is no setter, and only
    // WriteAtomic reads it.
    Files::WriteFault _fault;
};

} // namespace Hearthly::Platform
