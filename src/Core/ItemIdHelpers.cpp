/*
 * Sorts kinds by comparing their stored number with inclusive ranges written as literals, so a new
 * kind joins a group only when its range is edited here.
 */
#include "Core/ItemIdHelpers.h"

#include <cstdint>

namespace Hearthly::Merge
{

namespace
{

constexpr bool InRange(ItemId id, int32_t first, int32_t last)
{
    auto value = static_cast<int32_t>(id);
    return value >= first && value <= last;
}

} // namespace

bool ItemIdHelpers::IsObstacle(ItemId itemId)
{
    return InRange(itemId, 8, 16);
}

bool ItemIdHelpers::IsChest(ItemId itemId)
{
    return InRange(itemId, 17, 21) || itemId == ItemId::ChestEnergy || itemId == ItemId::FlyingStar;
}

bool ItemIdHelpers::IsDish(ItemId itemId)
{
    return InRange(itemId, 38, 50);
}

bool ItemIdHelpers::IsHouseProduct(ItemId itemId)
{
    return InRange(itemId, 51, 53);
}

bool ItemIdHelpers::IsWorkshop(ItemId itemId)
{
    return InRange(itemId, 34, 36) || InRange(itemId, 55, 57);
}

bool ItemIdHelpers::HasLevel(ItemId itemId)
{
    // Lists the kinds without levels and negates: obstacles, 29 to 32, dishes and house products.
    return !(InRange(itemId, 8, 16) || InRange(itemId, 29, 32) || InRange(itemId, 38, 53));
}

ItemId ItemIdHelpers::GetCharacterId(HouseId houseId)
{
    auto value = static_cast<int32_t>(houseId);
    // House 0 needs no branch, as the fallback already gives 1000. CowFarm, 3, becomes 1003, Cow.
    if (value >= 1 && value <= 4)
    {
        return static_cast<ItemId>(1000 + value);
    }
    return ItemId::Sheriff;
}

HouseId ItemIdHelpers::GetHouseId(ItemId characterId)
{
    // Widen first: ids near the int32 limits must not overflow the subtraction.
    int64_t value = static_cast<int64_t>(characterId) - 1000;
    if (value >= 0 && value <= 4)
    {
        return static_cast<HouseId>(value);
    }
    // Storage is also the real answer for 1001, so callers cannot tell a non-character from Dog.
    return HouseId::Storage;
}

} // namespace Hearthly::Merge
