#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Hearthly::Merge
{

// The five houses of the settlement; stored as numbers.
enum class HouseId : int32_t
{
    SheriffHouse = 0,
    Storage = 1,
    ChickenCoop = 2,
    CowFarm = 3,
    FishFarm = 4,
};

// The enumerator's name, or the decimal number for a value that names no house.
std::string HouseIdToName(HouseId id);

// Enumerator names only (authored content).
std::optional<HouseId> TryParseHouseIdName(std::string_view name);

} // namespace Hearthly::Merge
