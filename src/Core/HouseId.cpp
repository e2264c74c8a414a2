/*
 * Converts houses to names and back through one table whose index is the enumerator's value, so
 * its order must follow the enum. A number outside 0 to 4, such as 7, becomes "7", which the name
 * parser does not accept back.
 */
#include "Core/HouseId.h"

#include <array>

namespace Hearthly::Merge
{

namespace
{

constexpr std::array<std::string_view, 5> Names{"SheriffHouse", "Storage", "ChickenCoop", "CowFarm", "FishFarm"};

} // namespace

std::string HouseIdToName(HouseId id)
{
    auto value = static_cast<int32_t>(id);
    if (value >= 0 && value < static_cast<int32_t>(Names.size()))
    {
        return std::string(Names[static_cast<std::size_t>(value)]);
    }
    return std::to_string(value);
}

std::optional<HouseId> TryParseHouseIdName(std::string_view name)
{
    for (std::size_t i = 0; i < Names.size(); ++i)
    {
        if (Names[i] == name)
        {
            return static_cast<HouseId>(i);
        }
    }
    return std::nullopt;
}

} // namespace Hearthly::Merge
