#pragma once

#include "Analytics/Analytics.h"
#include "Analytics/AttributionInit.h"
#include "Analytics/DesktopAnalyticsServices.h"
#include "Analytics/DesktopNamedEventsService.h"
#include "Analytics/JsonLinesAnalytics.h"
#include "Analytics/NullAnalyticsUploader.h"
#include "BankSettings.h"

#include <filesystem>

namespace Hearthly::Merge::App
{

// The analytics of the desktop game: the fan-out to the three services and the attribution
// service, all of them lines of "analytics.jsonl" in the data folder. With --server the file itself
// is what goes to the game server (ServerConnection), so the batches here go to a null uploader.
class DesktopAnalytics
{
  public:
    DesktopAnalytics(const std::filesystem::path& dataFolder, const BankSettings& settings, std::string session,
                     const Platform::IClock& clock, Platform::Scheduler& loop, Platform::ILog& log);

    IAnalytics& Events() { return _analytics; }
    AttributionInit& Attribution() { return _attribution; }
    IFirstAnalyticsService& First() { return _first; }
    JsonLinesAnalytics& File() { return _file; }

  private:
    NullAnalyticsUploader _uploader;
    JsonLinesAnalytics _file;
    DesktopAnalyticsServices _first;
    DesktopNamedEventsService _second;
    DesktopNamedEventsService _third;
    Analytics _analytics;
    AttributionInit _attribution;
};

} // namespace Hearthly::Merge::App
