/*
 * Builds the whole analytics chain in one initializer list, with the event services sharing a
 * single file object.
 */
#include "DesktopAnalytics.h"

namespace Hearthly::Merge::App
{

// An empty data folder yields an empty path; joining would give a bare file name, relative to the
// working directory.
DesktopAnalytics::DesktopAnalytics(const std::filesystem::path& dataFolder, const BankSettings& settings,
                                   std::string session, const Platform::IClock& clock, Platform::Scheduler& loop,
                                   Platform::ILog& log)
    : _file(dataFolder.empty() ? std::filesystem::path() : dataFolder / JsonLinesAnalytics::FileName,
            std::move(session), clock, _uploader, log, settings.AnalyticsMaxBytes),
      _first(_file), _second(_file, "Service2"), _third(_file, "Service3"),
      _analytics(_first, _second, _third, settings.Analytics, loop, log),
      _attribution(_first, settings.Analytics.AttributionApiKey)
{
}

} // namespace Hearthly::Merge::App
