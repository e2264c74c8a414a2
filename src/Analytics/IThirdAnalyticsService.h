#pragma once

#include <string>

namespace Hearthly::Merge
{

// The third analytics service: started on the first event of a run.
class IThirdAnalyticsService
{
  public:
    virtual ~IThirdAnalyticsService() = default;
    virtual void EnableLogging() = 0;
    virtual void SetServerEndpoint(const std::string& endpoint) = 0;
    virtual void EnableAutomaticSessionEvents() = 0;
    virtual void Start(const std::string& apiKey) = 0;
    virtual void LogEvent(const std::string& name) = 0;
};

} // namespace Hearthly::Merge
