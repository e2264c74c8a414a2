#pragma once

#include "Analytics/IAttributionService.h"
#include "Analytics/IFirstAnalyticsService.h"

namespace Hearthly::Merge
{

class JsonLinesAnalytics;

// The desktop's first analytics service and attribution service: every call becomes a line of the
// analytics file; the first service's lines carry the game's section, type and text.
class DesktopAnalyticsServices final : public IFirstAnalyticsService, public IAttributionService
{
  public:
    explicit DesktopAnalyticsServices(JsonLinesAnalytics& file) : _file(file) {}

    // --- first ---
    void ReportEvent(const std::string& name, const std::string& parameterName,
                     const std::string& parameterValue) override;
    void SetUserProfileId(const std::string& userId) override;
    // --- attribution ---
    void Connect(const std::string& apiKey) override;

  private:
    JsonLinesAnalytics& _file;
};

} // namespace Hearthly::Merge
