#pragma once

#include "Analytics/AnalyticsSettings.h"
#include "Analytics/IAnalytics.h"

#include <memory>

namespace Hearthly::Platform
{
class ILog;
class Scheduler;
} // namespace Hearthly::Platform

namespace Hearthly::Merge
{

class IFirstAnalyticsService;
class ISecondAnalyticsService;
class IThirdAnalyticsService;

// Fans every event out to the three analytics services: the first by section with the type as its
// parameter, the second (once its dependency check has passed) and the third (started on the first
// event of the run) by the event's text. The dependency check's answer is posted to the run loop.
class Analytics final : public IAnalytics
{
  public:
    Analytics(IFirstAnalyticsService& first, ISecondAnalyticsService& second, IThirdAnalyticsService& third,
              AnalyticsSettings settings, Platform::Scheduler& loop, Platform::ILog& log);
    ~Analytics() override;
    Analytics(const Analytics&) = delete;
    Analytics& operator=(const Analytics&) = delete;

    void Send(const std::string& sectionName, const std::string& eventType, const std::string& eventText) override;

    bool IsSecondServiceReady() const { return _secondReady; }
    bool IsThirdServiceStarted() const { return _thirdStarted; }

  private:
    IFirstAnalyticsService& _first;
    ISecondAnalyticsService& _second;
    IThirdAnalyticsService& _third;
    AnalyticsSettings _settings;
    Platform::ILog& _log;
    bool _secondReady = false;
    bool _thirdStarted = false;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace Hearthly::Merge
