/*
 * Wraps POSIX and std::filesystem calls so that failures come back as return values plus an
 * optional text, built by one pair of helpers. A replacing write goes through a uniquely named
 * temporary file beside the target: create, write, sync, close, rename, then sync the folder, in
 * that order. Until the rename succeeds the target is untouched, and each earlier failure unlinks
 * the temporary file. Leftovers of interrupted writes are found again by the name prefix that the
 * writer and the cleanup share.
 */
#include "Platform/Files.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <random>

namespace Hearthly::Platform
{

namespace fs = std::filesystem;

namespace
{

// Returns false in every case, so a caller can report and fail in one return statement. A null
// error skips building the text.
bool Failed(std::string* error, std::string_view what, const fs::path& path, std::string_view cause)
{
    if (error != nullptr)
        *error = std::string(what) + " " + path.string() + ": " + std::string(cause);
    return false;
}

bool FailedErrno(std::string* error, std::string_view what, const fs::path& path, int number)
{
    return Failed(error, what, path, std::strerror(number));
}

// A single write may take fewer bytes than asked, so the loop goes on from where it stopped: of
// 100000 bytes with 65536 taken, 34464 are left for the next call. An interrupted call is
// repeated. Empty input succeeds without a call, and on failure errno is left for the caller to
// report.
bool WriteFully(int descriptor, std::string_view bytes)
{
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0)
    {
        const ssize_t written = ::write(descriptor, data, left);
        if (written < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

bool SyncFolder(const fs::path& folder)
{
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const bool synced = ::fsync(descriptor) == 0;
    ::close(descriptor);
    return synced;
}

// Collects the names before returning, so a caller may delete entries while looping over the
// result. A folder that can't be opened gives an empty list.
std::vector<std::string> List(const fs::path& path, bool folders)
{
    std::vector<std::string> names;
    std::error_code code;
    fs::directory_iterator it(path, code);
    if (code)
        return names;
    for (const fs::directory_iterator end; it != end; it.increment(code))
    {
        if (code)
            break;
        std::error_code typeCode;
        const bool isFolder = it->is_directory(typeCode);
        // Files must be regular ones, so sockets, pipes and devices appear in neither listing. An
        // entry whose type can't be read is skipped.
        if (!typeCode && isFolder == folders && (folders || it->is_regular_file(typeCode)))
            names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

constexpr int MaxTemporaryAttempts = 16;

std::string TemporaryPrefix(const fs::path& path)
{
    return "." + path.filename().string() + ".tmp-";
}

// For board.json, process 412 and counter 3 this gives .board.json.tmp-412-3- followed by 16 hex
// digits; the suffix buffer has one more byte for the terminator. The generator is per thread and
// needs no lock.
std::string TemporaryName(const fs::path& path, unsigned counter)
{
    thread_local std::mt19937_64 random{std::random_device{}() ^
                                        (static_cast<uint64_t>(std::random_device{}()) << 32)};
    char suffix[17];
    std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(random()));
    return TemporaryPrefix(path) + std::to_string(::getpid()) + "-" + std::to_string(counter) + "-" + suffix;
}

} // namespace

int Files::RemoveTemporaries(const fs::path& path)
{
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const std::string prefix = TemporaryPrefix(path);
    int removed = 0;
    for (const auto& name : List(folder, false))
    {
        if (name.starts_with(prefix) && Remove(folder / name))
            ++removed;
    }
    return removed;
}

bool Files::WriteAtomic(const fs::path& path, std::string_view bytes, std::string* error)
{
    return WriteAtomic(path, bytes, error, WriteFault());
}

bool Files::WriteAtomic(const fs::path& path, std::string_view bytes, std::string* error, const WriteFault& fault)
{
    static std::atomic<unsigned> counter{0};
    auto fails = [&](WriteStep step) {
        if (fault && fault(step))
        {
            // The failure paths below read errno, so an injected fault has to set it as a real
            // call would.
            errno = EIO;
            return true;
        }
        return false;
    };
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    if (!CreateDirectories(folder, error))
        return false;
    // Unique per write: a process id is reused after a restart and a counter starts again, so a
    // random part is added, and a name taken all the same (a leftover) is drawn again.
    fs::path temporary;
    int descriptor = -1;
    // Only a name already taken is worth another draw; other errors, such as a missing permission,
    // would meet the next name too. O_EXCL makes the check and the creation one step.
    for (int attempt = 0; attempt < MaxTemporaryAttempts && descriptor < 0; ++attempt)
    {
        temporary = folder / TemporaryName(path, counter.fetch_add(1));
        descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (descriptor < 0 && errno != EEXIST)
            break;
    }
    if (descriptor < 0)
        return FailedErrno(error, "Can not write", path, errno);
    // The bytes must reach the disk before the rename does, or a power loss could leave the new
    // name on incomplete content.
    if (fails(WriteStep::Write) || !WriteFully(descriptor, bytes) || fails(WriteStep::Sync) ||
        ::fsync(descriptor) != 0)
    {
        // Saved first because close and unlink may overwrite errno.
        const int number = errno;
        ::close(descriptor);
        ::unlink(temporary.c_str());
        return FailedErrno(error, "Can not write", path, number);
    }
    // Some file systems report a failed write only at close, so its result counts before the
    // target is replaced.
    if (::close(descriptor) != 0)
    {
        const int number = errno;
        ::unlink(temporary.c_str());
        return FailedErrno(error, "Can not write", path, number);
    }
    if (fails(WriteStep::Rename) || ::rename(temporary.c_str(), path.c_str()) != 0)
    {
        const int number = errno;
        ::unlink(temporary.c_str());
        return FailedErrno(error, "Can not replace", path, number);
    }
    // The rename is only durable once the folder entry is on disk.
    if (fails(WriteStep::SyncFolder) || !SyncFolder(folder))
        return FailedErrno(error, "Can not sync the folder of", path, errno);
    return true;
}

std::optional<std::string> Files::ReadAll(const fs::path& path, std::string* error)
{
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
    {
        FailedErrno(error, "Can not read", path, errno);
        return std::nullopt;
    }
    struct stat status
    {
    };
    // Opening a folder for reading succeeds on Linux, so it is recognised here and gets a clearer
    // cause than the failing read would give.
    if (::fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode))
    {
        ::close(descriptor);
        Failed(error, "Can not read", path, "it is a folder");
        return std::nullopt;
    }
    std::string content;
    char buffer[65536];
    for (;;)
    {
        const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
        if (count < 0)
        {
            if (errno == EINTR)
                continue;
            const int number = errno;
            ::close(descriptor);
            FailedErrno(error, "Can not read", path, number);
            return std::nullopt;
        }
        // Zero bytes mark the end of the file, so an empty file gives an empty string, while
        // nullopt means failure.
        if (count == 0)
            break;
        content.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(descriptor);
    return content;
}

bool Files::CreateDirectories(const fs::path& path, std::string* error)
{
    std::error_code code;
    // The returned bool is ignored because it is also false when the folder already exists; only
    // the error code tells a failure.
    fs::create_directories(path, code);
    if (code)
        return Failed(error, "Can not create the folder", path, code.message());
    if (!fs::is_directory(path, code))
        return Failed(error, "Can not create the folder", path, "a file is in the way");
    return true;
}

std::vector<std::string> Files::ListDirectories(const fs::path& path)
{
    return List(path, true);
}

std::vector<std::string> Files::ListFiles(const fs::path& path)
{
    return List(path, false);
}

bool Files::Exists(const fs::path& path)
{
    std::error_code code;
    return fs::exists(path, code);
}

bool Files::Remove(const fs::path& path, std::string* error)
{
    std::error_code code;
    fs::remove(path, code);
    if (code)
        return Failed(error, "Can not remove", path, code.message());
    return true;
}

bool Files::MoveAside(const fs::path& from, const fs::path& to, std::string* error)
{
    // renameat2 with RENAME_NOREPLACE would be atomic; a check first is enough for a
    // single-threaded caller and works on every file system.
    if (Exists(to))
        return Failed(error, "Can not move", from, "the target " + to.string() + " exists");
    // A rename can't cross file systems: it then fails with EXDEV and the source stays where it
    // was.
    if (::rename(from.c_str(), to.c_str()) != 0)
        return FailedErrno(error, "Can not move", from, errno);
    return true;
}

} // namespace Hearthly::Platform
