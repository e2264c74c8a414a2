#pragma once

#include "Platform/ILog.h"

#include <cstdio>
#include <filesystem>
#include <mutex>

namespace Hearthly::Platform
{

// Appends every line to a text file, prefixed "INFO  " or "ERROR ", and flushes it at once so
// that the last lines before a crash are kept. A file that cannot be opened leaves the log
// silent (IsOpen() is false); the game runs on.
class FileLog final : public ILog
{
public:
    explicit FileLog(const std::filesystem::path& path);
    ~FileLog() override;
    FileLog(const FileLog&) = delete;
    FileLog& operator=(const FileLog&) = delete;

    bool IsOpen() const { return _file != nullptr; }

    void Info(std::string_view line) override;
    void Error(std::string_view line) override;

private:
    void Write(std::string_view prefix, std::string_view line);

    std::FILE* _file = nullptr;
    std::mutex _mutex;
};

} // namespace Hearthly::Platform
