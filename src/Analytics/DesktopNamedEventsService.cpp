/*
 * Writes event names and a start mark under _section, which tells apart instances sharing one
 * file.
 */
#include "Analytics/DesktopNamedEventsService.h"

#include "Analytics/JsonLinesAnalytics.h"

namespace Hearthly::Merge
{

void DesktopNamedEventsService::LogEvent(const std::string& name)
{
    _file.Write(_section, "Event", name);
}

void DesktopNamedEventsService::Start(const std::string&)
{
    _file.Write(_section, "Start", "started");
}

} // namespace Hearthly::Merge
