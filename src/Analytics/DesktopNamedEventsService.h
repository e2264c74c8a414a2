#pragma once

#include "Analytics/ISecondAnalyticsService.h"
#include "Analytics/IThirdAnalyticsService.h"

#include <string>

namespace Hearthly::Merge
{

class JsonLinesAnalytics;

// The desktop stand-in of an analytics service that knows events by name only (the second and the
// third): each event becomes a line of the analytics file under the service's own section.
class DesktopNamedEventsService final : public ISecondAnalyticsService, public IThirdAnalyticsService
{
  public:
    DesktopNamedEventsService(JsonLinesAnalytics& file, std::string section)
        : _file(file), _section(std::move(section))
    {
    }

    // Nothing to resolve on the desktop: status 0.
    void CheckDependencies(std::function<void(int status)> done) override { done(0); }
    void LogEvent(const std::string& name) override;
    void EnableLogging() override {}
    void SetServerEndpoint(const std::string&) override {}
    void EnableAutomaticSessionEvents() override {}
    // The key is a secret: it is never written.
    void Start(const std::string& apiKey) override;

  private:
    JsonLinesAnalytics& _file;
    std::string _section;
};

} // namespace Hearthly::Merge
