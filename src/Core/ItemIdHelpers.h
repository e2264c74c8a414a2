#pragma once

#include "Core/HouseId.h"
#include "Core/ItemId.h"

namespace Hearthly::Merge
{

// Sorts kinds into the groups the rules single out. Pure functions of one value.
class ItemIdHelpers
{
public:
    ItemIdHelpers() = delete;

    static bool IsObstacle(ItemId itemId);
    // FlyingStar counts as a chest; StarXp does not.
    static bool IsChest(ItemId itemId);
    static bool IsDish(ItemId itemId);
    static bool IsHouseProduct(ItemId itemId);
    // Only the first workshop kinds; the later ones (LogClearingWorkshop ...) are deliberately left out.
    static bool IsWorkshop(ItemId itemId);
    // Whether a level takes part in comparisons of this kind; true for values that name no kind.
    static bool HasLevel(ItemId itemId);
    static ItemId GetCharacterId(HouseId houseId);
    static HouseId GetHouseId(ItemId characterId);
};

} // namespace Hearthly::Merge
