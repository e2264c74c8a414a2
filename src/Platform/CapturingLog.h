#pragma once

#include "Platform/ILog.h"

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace Hearthly::Platform
{

// Keeps every line in memory so that tests can assert exact texts:
//   EXPECT_TRUE(log.Contains("Can not find config for Apple"));
//   EXPECT_THAT(log.Errors(), ElementsAre("..."));
// Safe to use from worker threads.
class CapturingLog final : public ILog
{
public:
    enum class Level
    {
        Info,
        Error
    };

    struct Entry
    {
        Level level = Level::Info;
        std::string text;
    };

    void Info(std::string_view line) override;
    void Error(std::string_view line) override;

    // Every line in the order logged, info and error lines together.
    std::vector<std::string> Lines() const;
    std::vector<std::string> Infos() const;
    std::vector<std::string> Errors() const;
    std::vector<Entry> Entries() const;

    // True when some line (info or error) is exactly this text.
    bool Contains(std::string_view line) const;
    // True when some line has this text anywhere in it.
    bool ContainsPart(std::string_view fragment) const;

    bool Empty() const;
    void Clear();

private:
    std::vector<std::string> Select(const Level* level) const;

    mutable std::mutex _mutex;
    std::vector<Entry> _entries;
};

} // namespace Hearthly::Platform
