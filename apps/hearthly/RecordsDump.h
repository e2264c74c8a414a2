#pragma once

#include "Platform/LocalDateTime.h"

#include <nlohmann/json.hpp>

namespace Hearthly::Merge
{
class IBuildingsService;
class IFeedingSystem;
class IStorehouse;
class PlayerStats;
class PotsModel;
} // namespace Hearthly::Merge

namespace Hearthly::Merge::App
{

// What each service's saved record would hold now, by store key, as its writer produces it:
// "Buildings_1.07", "Pots_1.07", "FeedingSystem", "PlayerInfo_1.07", "Storehouse_1.07". Records
// stamped with the moment of writing carry now as their SaveTime; the live services are not touched.
class RecordsDump
{
public:
    RecordsDump() = delete;

    static nlohmann::ordered_json Describe(const PlayerStats& stats, const IStorehouse& storehouse,
                                           const IBuildingsService& buildings, const PotsModel& pots,
                                           const IFeedingSystem& feeding, const Platform::LocalDateTime& now);
    // The storehouse record: the stored items in the storehouse's order, without type tags on the
    // items themselves (a list of one class), with them on their attributes.
    static nlohmann::ordered_json StorehouseRecord(const IStorehouse& storehouse);
};

} // namespace Hearthly::Merge::App
