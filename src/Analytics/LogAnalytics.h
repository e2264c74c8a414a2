#pragma once

#include "Analytics/IAnalytics.h"

namespace Hearthly::Platform
{
class ILog;
}

namespace Hearthly::Merge
{

// Writes every analytics event as one information line; stands in until real services are wired.
class LogAnalytics final : public IAnalytics
{
public:
    explicit LogAnalytics(Platform::ILog& log) : _log(log) {}

    // "Analytics {section} {type}: {text}"
    void Send(const std::string& sectionName, const std::string& eventType, const std::string& eventText) override;

private:
    Platform::ILog& _log;
};

} // namespace Hearthly::Merge
