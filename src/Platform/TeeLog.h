#pragma once

#include "Platform/ILog.h"

#include <initializer_list>
#include <vector>

namespace Hearthly::Platform
{

// Sends every line to several logs (the console and a log file), in the order given.
// The logs are not owned and must outlive the tee.
class TeeLog final : public ILog
{
public:
    TeeLog(std::initializer_list<ILog*> logs);

    void Info(std::string_view line) override;
    void Error(std::string_view line) override;

private:
    std::vector<ILog*> _logs;
};

} // namespace Hearthly::Platform
