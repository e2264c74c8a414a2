/*
 * Builds the section, type and text of each game event and hands them to the caller's IAnalytics,
 * keeping no state.
 */
#include "Analytics/AnalyticsEvents.h"

#include "Analytics/IAnalytics.h"
#include "Platform/Format.h"

namespace Hearthly::Merge
{

void AnalyticsEvents::TaskOpened(IAnalytics& analytics, const std::string& taskName)
{
    analytics.Send("SceneGraph", "Open", taskName + "_open");
}

void AnalyticsEvents::TaskFinished(IAnalytics& analytics, const std::string& taskName)
{
    analytics.Send("SceneGraph", "Finish", taskName + "_finish");
}

void AnalyticsEvents::CharacterFed(IAnalytics& analytics)
{
    analytics.Send("Monetization", "Feeding", "Feed character");
}

void AnalyticsEvents::StorehouseSlotUnlocked(IAnalytics& analytics, int32_t slotTotal)
{
    // The bound is exclusive: a total of 199 sends "slot_199_unlocked", while 200 sends nothing.
    if (slotTotal < StorehouseSlotsReported)
    {
        analytics.Send("Monetization", "Storehouse", Platform::Format("slot_{0}_unlocked", slotTotal));
    }
}

} // namespace Hearthly::Merge
