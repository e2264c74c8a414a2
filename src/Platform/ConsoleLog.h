#pragma once

#include "Platform/ILog.h"

#include <iosfwd>
#include <mutex>

namespace Hearthly::Platform
{

// Information lines to standard output, error lines to standard error, one line each.
// The streams can be replaced (tests, tools that keep stdout for data).
class ConsoleLog final : public ILog
{
public:
    ConsoleLog();
    ConsoleLog(std::ostream& out, std::ostream& err);

    void Info(std::string_view line) override;
    void Error(std::string_view line) override;

private:
    std::ostream& _out;
    std::ostream& _err;
    std::mutex _mutex;
};

} // namespace Hearthly::Platform
