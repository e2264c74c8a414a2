/*
 * Passes each event on to the services in a fixed order, on the caller's thread. The constructor
 * starts the second service's dependency check, and Send skips that service until the posted
 * answer sets _secondReady; events sent before then are not kept for it.
 */
#include "Analytics/Analytics.h"

#include "Analytics/IFirstAnalyticsService.h"
#include "Analytics/ISecondAnalyticsService.h"
#include "Analytics/IThirdAnalyticsService.h"
#include "Platform/Format.h"
#include "Platform/ILog.h"
#include "Platform/Scheduler.h"

namespace Hearthly::Merge
{

Analytics::Analytics(IFirstAnalyticsService& first, ISecondAnalyticsService& second, IThirdAnalyticsService& third,
                     AnalyticsSettings settings, Platform::Scheduler& loop, Platform::ILog& log)
    : _first(first), _second(second), _third(third), _settings(std::move(settings)), _log(log)
{
    std::weak_ptr<bool> alive = _alive;
    _second.CheckDependencies([this, alive, &loop](int status) {
        // The check may answer on another thread: its result is applied on the run loop.
        loop.PostFromAnyThread([this, alive, status] {
            // The posted task can run after this object is gone; the weak pointer expires with
            // _alive, so no member is touched then.
            if (alive.expired())
            {
                return;
            }
            if (status == 0)
            {
                _secondReady = true;
            }
            else
            {
                // A nonzero status leaves _secondReady false for good, as the check is not
                // repeated.
                _log.Error(Platform::Format("Could not resolve all analytics dependencies: {0}", status));
            }
        });
    });
}

Analytics::~Analytics() = default;

void Analytics::Send(const std::string& sectionName, const std::string& eventType, const std::string& eventText)
{
    _first.ReportEvent(sectionName, eventType, eventText);
    if (_secondReady)
    {
        _second.LogEvent(eventText);
    }
    // The third service is set up once per object, and its settings go in before Start; the event
    // that triggered this is then logged below.
    if (!_thirdStarted)
    {
        _thirdStarted = true;
        _third.EnableLogging();
        _third.SetServerEndpoint(_settings.ThirdServiceEndpoint);
        _third.EnableAutomaticSessionEvents();
        _third.Start(_settings.ThirdServiceApiKey);
    }
    _third.LogEvent(eventText);
}

} // namespace Hearthly::Merge
