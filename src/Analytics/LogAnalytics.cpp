/*
 * Joins the section, type and text of an event into a single message and logs it at information
 * level.
 */
#include "Analytics/LogAnalytics.h"

#include "Platform/Format.h"
#include "Platform/ILog.h"

namespace Hearthly::Merge
{

void LogAnalytics::Send(const std::string& sectionName, const std::string& eventType, const std::string& eventText)
{
    _log.Info(Platform::Format("Analytics {0} {1}: {2}", sectionName, eventType, eventText));
}

} // namespace Hearthly::Merge
