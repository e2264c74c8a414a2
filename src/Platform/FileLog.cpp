#include "Platform/FileLog.h"

#include "Platform/Files.h"

#include <string>
#include <system_error>

namespace Hearthly::Platform
{

std::filesystem::path FileLog::OlderFile(const std::filesystem::path& path)
{
    std::filesystem::path older = path;
    older += ".1";
    return older;
}

FileLog::FileLog(const std::filesystem::path& path, std::uintmax_t maxBytes)
    : _path(path), _maxBytes(maxBytes)
{
    std::error_code ignored;
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), ignored);
    Open();
    if (_file != nullptr && _maxBytes > 0 && _size > _maxBytes)
        TurnOver(true);
}

FileLog::~FileLog()
{
    if (_file != nullptr)
        std::fclose(_file);
}

void FileLog::Open()
{
    _file = std::fopen(_path.c_str(), "ae");
    std::error_code error;
    const std::uintmax_t size = _file != nullptr ? std::filesystem::file_size(_path, error) : 0;
    _size = error ? 0 : size;
}

void FileLog::TurnOver(bool trim)
{
    std::fclose(_file);
    _file = nullptr;
    const std::filesystem::path older = OlderFile(_path);
    std::error_code error;
    if (!trim || _size <= _maxBytes)
    {
        std::filesystem::rename(_path, older, error);
    }
    else
    {
        // Only the last limit's worth, from the start of a line (the byte before it tells whether
        // its first line is whole); the file may be far larger than the limit, so only that much
        // is read.
        std::string tail(_maxBytes + 1, '\0');
        std::FILE* in = std::fopen(_path.c_str(), "rbe");
        size_t read = 0;
        if (in != nullptr)
        {
            if (std::fseek(in, -static_cast<long>(tail.size()), SEEK_END) == 0)
                read = std::fread(tail.data(), 1, tail.size(), in);
            std::fclose(in);
        }
        tail.resize(read);
        const auto lineEnd = tail.find('\n');
        tail.erase(0, lineEnd == std::string::npos ? tail.size() : lineEnd + 1);
        Files::WriteAtomic(older, tail);
    }
    // Whatever failed above (a rename or a write refused), the log must not grow on: the file
    // starts again empty.
    _file = std::fopen(_path.c_str(), "we");
    _size = 0;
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
    if (_file == nullptr)
        return;
    const std::uintmax_t bytes = prefix.size() + line.size() + 1;
    if (_maxBytes > 0 && _size > 0 && _size + bytes > _maxBytes)
    {
        TurnOver(false);
        if (_file == nullptr)
            return;
    }
    std::fwrite(prefix.data(), 1, prefix.size(), _file);
    std::fwrite(line.data(), 1, line.size(), _file);
    std::fputc('\n', _file);
    std::fflush(_file);
    _size += bytes;
}

} // namespace Hearthly::Platform
