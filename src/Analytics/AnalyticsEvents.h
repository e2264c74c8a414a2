#pragma once

#include <cstdint>
#include <string>

namespace Hearthly::Merge
{

class IAnalytics;

// The game's analytics events in one place, for the services that send them: the task models
// (opened, finished), the feeding system (a character fed) and the storehouse (a slot bought).
class AnalyticsEvents
{
  public:
    AnalyticsEvents() = delete;

    static constexpr int32_t StorehouseSlotsReported = 200;

    // "SceneGraph" "Open" "<name>_open"
    static void TaskOpened(IAnalytics& analytics, const std::string& taskName);
    // "SceneGraph" "Finish" "<name>_finish"
    static void TaskFinished(IAnalytics& analytics, const std::string& taskName);
    // "Monetization" "Feeding" "Feed character"
    static void CharacterFed(IAnalytics& analytics);
    // "Monetization" "Storehouse" "slot_<total>_unlocked", only while the total is below 200.
    static void StorehouseSlotUnlocked(IAnalytics& analytics, int32_t slotTotal);
};

} // namespace Hearthly::Merge
