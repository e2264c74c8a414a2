#include "Platform/ConsoleLog.h"

#include <iostream>

namespace Hearthly::Platform
{

ConsoleLog::ConsoleLog() : ConsoleLog(std::cout, std::cerr)
{
}

ConsoleLog::ConsoleLog(std::ostream& out, std::ostream& err) : _out(out), _err(err)
{
}

void ConsoleLog::Info(std::string_view line)
{
    std::lock_guard lock(_mutex);
    _out << line << '\n';
}

void ConsoleLog::Error(std::string_view line)
{
    std::lock_guard lock(_mutex);
    // Errors are flushed at once: they matter most right before a crash.
    _err << line << std::endl;
}

} // namespace Hearthly::Platform
