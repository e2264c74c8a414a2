#pragma once

#include "Config/ItemsAnimations.h"
#include "Core/ItemId.h"

#include <unordered_map>
#include <vector>

namespace Hearthly::Merge::Config
{

class IItemsAnimationsConfig
{
public:
    template <typename T>
    using Map = std::unordered_map<Merge::ItemId, const T*>;

    virtual ~IItemsAnimationsConfig() = default;

    // By item kind; the first entry of a kind wins.
    virtual const Map<WorkshopItemAnimations>& WorkshopItemsAnimations() const = 0;
    virtual const Map<MergableItemAnimations>& MergableItemsAnimations() const = 0;
    virtual const Map<SingleItemAnimation>& SingleItemAnimations() const = 0;
    virtual const Config::PotAnimations& PotAnimations() const = 0;
    virtual const BuildingAnimations& ClearBuildingAnimations() const = 0;
    virtual const Map<ChestsOpenedAnimations>& ChestOpenAnimations() const = 0;
    // The locked-cell view's pairs of clips.
    virtual const std::vector<CellLockAnimations>& CellLock() const = 0;
};

} // namespace Hearthly::Merge::Config
