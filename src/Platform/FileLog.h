#pragma once

#include "Platform/ILog.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <mutex>

namespace Hearthly::Platform
{

// Appends every line to a text file, prefixed "INFO  " or "ERROR ", and flushes it at once so
// that the last lines before a crash are kept. A file that cannot be opened leaves the log
// silent (IsOpen() is false); the game runs on.
//
// With a size limit the file never grows past it: when the next line would not fit, the file
// becomes "<name>.1" (replacing the older one) and a new file starts, so the two together hold
// the newest lines and at most twice the limit. A file found larger than the limit (written
// without one) keeps only its last limit's worth of whole lines as "<name>.1".
class FileLog final : public ILog
{
public:
    // The file's name with ".1": the lines before the last turn-over.
    static std::filesystem::path OlderFile(const std::filesystem::path& path);

    // maxBytes 0: no limit.
    explicit FileLog(const std::filesystem::path& path, std::uintmax_t maxBytes = 0);
    ~FileLog() override;
    FileLog(const FileLog&) = delete;
    FileLog& operator=(const FileLog&) = delete;

    bool IsOpen() const { return _file != nullptr; }

    void Info(std::string_view line) override;
    void Error(std::string_view line) override;

private:
    void Write(std::string_view prefix, std::string_view line);
    void Open();
    // The current file becomes the older one (its last maxBytes of whole lines when trimmed); a
    // new, empty file follows.
    void TurnOver(bool trim);

    std::filesystem::path _path;
    std::uintmax_t _maxBytes = 0;
    std::uintmax_t _size = 0;
    std::FILE* _file = nullptr;
    std::mutex _mutex;
};

} // namespace Hearthly::Platform
