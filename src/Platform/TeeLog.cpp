/*
 * Forwards each line to every log in turn; null logs are dropped at construction, so the loops
 * need no check.
 */
#include "Platform/TeeLog.h"

namespace Hearthly::Platform
{

TeeLog::TeeLog(std::initializer_list<ILog*> logs)
{
    for (ILog* log : logs)
        if (log != nullptr)
            _logs.push_back(log);
}

void TeeLog::Info(std::string_view line)
{
    for (ILog* log : _logs)
        log->Info(line);
}

void TeeLog::Error(std::string_view line)
{
    for (ILog* log : _logs)
        log->Error(line);
}

} // namespace Hearthly::Platform
