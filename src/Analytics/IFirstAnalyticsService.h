#pragma once

#include <string>

namespace Hearthly::Merge
{

// The first analytics service: events by section, with one named parameter.
class IFirstAnalyticsService
{
  public:
    virtual ~IFirstAnalyticsService() = default;
    virtual void ReportEvent(const std::string& name, const std::string& parameterName,
                             const std::string& parameterValue) = 0;
    virtual void SetUserProfileId(const std::string& userId) = 0;
};

} // namespace Hearthly::Merge
