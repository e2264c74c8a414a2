/*
 * Turns each service call into one three-part Write on the shared JsonLinesAnalytics, which is
 * held by reference and must outlive this object.
 */
#include "Analytics/DesktopAnalyticsServices.h"

#include "Analytics/JsonLinesAnalytics.h"

namespace Hearthly::Merge
{

void DesktopAnalyticsServices::ReportEvent(const std::string& name, const std::string& parameterName,
                                           const std::string& parameterValue)
{
    _file.Write(name, parameterName, parameterValue);
}

void DesktopAnalyticsServices::SetUserProfileId(const std::string& userId)
{
    _file.Write("Profile", "UserId", userId);
}

void DesktopAnalyticsServices::Connect(const std::string&)
{
    // The key parameter is ignored, so it does not reach the file.
    _file.Write("Attribution", "Connect", "connected");
}

} // namespace Hearthly::Merge
