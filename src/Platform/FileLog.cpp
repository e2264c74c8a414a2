/*
 * Appends log lines to a file, each with a level prefix. The constructor opens the file and both
 * levels go through Write, which serialises threads with a mutex.
 */
#include "Platform/FileLog.h"

#include <system_error>

namespace Hearthly::Platform
{

FileLog::FileLog(const std::filesystem::path& path)
{
    // A failure to create the folder is not reported here; opening the file then fails and _file
    // stays null.
    std::error_code ignored;
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), ignored);
    // Mode "a" keeps earlier lines; "e" closes the file in programs started through exec.
    _file = std::fopen(path.c_str(), "ae");
}

FileLog::~FileLog()
{
    if (_file != nullptr)
        std::fclose(_file);
}

void FileLog::Info(std::string_view line)
{
    Write("INFO  ", line);
}

void FileLog::Error(std::string_view line)
{
    Write("ERROR ", line);
}

void FileLog::Write(std::string_view prefix, std::string_view line)
{
    std::lock_guard lock(_mutex);
    // Without an open file, lines are dropped silently, so logging never stops the caller.
    if (_file == nullptr)
        return;
    std::fwrite(prefix.data(), 1, prefix.size(), _file);
    std::fwrite(line.data(), 1, line.size(), _file);
    std::fputc('\n', _file);
    // Flushing after each line hands it to the system, so it survives a crash of the process.
    std::fflush(_file);
}

} // namespace Hearthly::Platform
