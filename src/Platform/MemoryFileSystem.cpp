/*
 * Keeps files in memory as two maps: _files is what readers see, and _durable is what remains
 * after Crash. WriteAtomic updates the first and then the second, asking the fault hook on the
 * way, so a write can be stopped at a chosen step. Put, MoveAside and Remove change both maps
 * together. Paths become normalised string keys, folders are a separate set, and one mutex guards
 * it all.
 */
#include "Platform/MemoryFileSystem.h"

namespace Hearthly::Platform
{

namespace fs = std::filesystem;

namespace
{
// "a/./b" and "a/b" give the same key. The work is on the text alone, so links are not followed.
std::string Key(const fs::path& path)
{
    return path.lexically_normal().string();
}

bool Fail(std::string* error, const fs::path& path, std::string_view what)
{
    if (error != nullptr)
        *error = std::string(what) + " " + path.string() + ": Input/output error";
    return false;
}
} // namespace

bool MemoryFileSystem::WriteAtomic(const fs::path& path, std::string_view bytes, std::string* error)
{
    std::lock_guard lock(_mutex);
    // With no hook set, no step fails. The hook runs while the mutex is held.
    auto fails = [&](Files::WriteStep step) { return _fault && _fault(step); };
    // The temporary file never outlives a failed step, as on the disk.
    if (fails(Files::WriteStep::Write) || fails(Files::WriteStep::Sync))
        return Fail(error, path, "Can not write");
    // Neither map has changed up to here, so a failure leaves the old contents readable.
    if (fails(Files::WriteStep::Rename))
        return Fail(error, path, "Can not replace");
    const std::string key = Key(path);
    _files[key] = std::string(bytes);
    ++_writes;
    // A failure here returns false although readers already see the new bytes and the write is
    // counted; a Crash then brings the old bytes back.
    if (fails(Files::WriteStep::SyncFolder))
        return Fail(error, path, "Can not sync the folder of");
    _durable[key] = _files[key];
    return true;
}

std::optional<std::string> MemoryFileSystem::ReadAll(const fs::path& path, std::string* error)
{
    std::lock_guard lock(_mutex);
    auto found = _files.find(Key(path));
    if (found == _files.end())
    {
        if (error != nullptr)
            *error = "Can not read " + path.string() + ": No such file or directory";
        return std::nullopt;
    }
    return found->second;
}

bool MemoryFileSystem::Exists(const fs::path& path)
{
    std::lock_guard lock(_mutex);
    const std::string key = Key(path);
    // Folders exist only through CreateDirectories: a file "a/b" does not make "a" exist.
    return _files.contains(key) || _folders.contains(key);
}

bool MemoryFileSystem::CreateDirectories(const fs::path& path, std::string*)
{
    std::lock_guard lock(_mutex);
    // "a/b/c" adds "a/b/c", "a/b" and "a". The root test is needed because the parent of a root is
    // the root itself, and the loop would not end.
    for (fs::path part = path.lexically_normal(); !part.empty() && part != part.root_path(); part = part.parent_path())
        _folders.insert(Key(part));
    return true;
}

bool MemoryFileSystem::MoveAside(const fs::path& from, const fs::path& to, std::string* error)
{
    std::lock_guard lock(_mutex);
    auto found = _files.find(Key(from));
    // An existing target is not overwritten; it fails like a missing source.
    if (found == _files.end() || _files.contains(Key(to)))
        return Fail(error, from, "Can not move");
    _files[Key(to)] = found->second;
    // The move is durable at once and does not ask the fault hook.
    _durable[Key(to)] = found->second;
    _files.erase(found);
    _durable.erase(Key(from));
    return true;
}

std::vector<std::string> MemoryFileSystem::ListDirectories(const fs::path& path)
{
    std::lock_guard lock(_mutex);
    std::vector<std::string> names;
    const std::string parent = Key(path);
    for (const auto& folder : _folders)
    {
        const fs::path candidate(folder);
        // Only direct children match, and their last name is returned without the path.
        if (Key(candidate.parent_path()) == parent)
            names.push_back(candidate.filename().string());
    }
    return names;
}

std::vector<std::string> MemoryFileSystem::ListFiles(const fs::path& path)
{
    std::lock_guard lock(_mutex);
    std::vector<std::string> names;
    const std::string parent = Key(path);
    for (const auto& [name, bytes] : _files)
    {
        const fs::path candidate(name);
        if (Key(candidate.parent_path()) == parent)
            names.push_back(candidate.filename().string());
    }
    return names;
}

// Removing a missing file also succeeds. Folders are left alone.
bool MemoryFileSystem::Remove(const fs::path& path, std::string*)
{
    std::lock_guard lock(_mutex);
    _files.erase(Key(path));
    _durable.erase(Key(path));
    return true;
}

void MemoryFileSystem::SetFault(Files::WriteFault fault)
{
    std::lock_guard lock(_mutex);
    _fault = std::move(fault);
}

void MemoryFileSystem::Put(const fs::path& path, std::string bytes)
{
    std::lock_guard lock(_mutex);
    // Copied first, since the next line moves the bytes away.
    _files[Key(path)] = bytes;
    _durable[Key(path)] = std::move(bytes);
}

void MemoryFileSystem::Crash()
{
    std::lock_guard lock(_mutex);
    // Folders, the hook and the write count survive.
    _files = _durable;
}

// Gives whole keys, where ListFiles gives bare names.
std::vector<std::string> MemoryFileSystem::FileNames() const
{
    std::lock_guard lock(_mutex);
    std::vector<std::string> names;
    for (const auto& [name, bytes] : _files)
        names.push_back(name);
    return names;
}

int MemoryFileSystem::WriteCount() const
{
    std::lock_guard lock(_mutex);
    return _writes;
}

} // namespace Hearthly::Platform
