/*
 * Records log lines in memory under one mutex and answers questions about them. Info and Error
 * append entries to a single list, which keeps the order across both levels. Queries hand out
 * copies, so a result does not change when other threads log more.
 */
#include "Platform/CapturingLog.h"

namespace Hearthly::Platform
{

void CapturingLog::Info(std::string_view line)
{
    std::lock_guard lock(_mutex);
    // The text is copied because the view may point to a buffer that ends with the caller's
    // statement.
    _entries.push_back({Level::Info, std::string(line)});
}

void CapturingLog::Error(std::string_view line)
{
    std::lock_guard lock(_mutex);
    _entries.push_back({Level::Error, std::string(line)});
}

// Filters by level, with null meaning every line. It takes the lock itself, so Lines, Infos and
// Errors must not hold it: std::mutex cannot be locked twice by one thread.
std::vector<std::string> CapturingLog::Select(const Level* level) const
{
    std::lock_guard lock(_mutex);
    std::vector<std::string> lines;
    for (const Entry& entry : _entries)
        if (level == nullptr || entry.level == *level)
            lines.push_back(entry.text);
    return lines;
}

std::vector<std::string> CapturingLog::Lines() const
{
    return Select(nullptr);
}

std::vector<std::string> CapturingLog::Infos() const
{
    const Level level = Level::Info;
    return Select(&level);
}

std::vector<std::string> CapturingLog::Errors() const
{
    const Level level = Level::Error;
    return Select(&level);
}

std::vector<CapturingLog::Entry> CapturingLog::Entries() const
{
    std::lock_guard lock(_mutex);
    return _entries;
}

// Compares the whole text without the level, so an info line and an error line match alike.
bool CapturingLog::Contains(std::string_view line) const
{
    std::lock_guard lock(_mutex);
    for (const Entry& entry : _entries)
        if (entry.text == line)
            return true;
    return false;
}

bool CapturingLog::ContainsPart(std::string_view fragment) const
{
    std::lock_guard lock(_mutex);
    for (const Entry& entry : _entries)
        if (entry.text.find(fragment) != std::string::npos)
            return true;
    return false;
}

bool CapturingLog::Empty() const
{
    std::lock_guard lock(_mutex);
    return _entries.empty();
}

void CapturingLog::Clear()
{
    std::lock_guard lock(_mutex);
    _entries.clear();
}

} // namespace Hearthly::Platform
