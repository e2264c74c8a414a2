#pragma once

#include "Config/IItemsAnimationsConfig.h"

#include <string>
#include <vector>

namespace Hearthly::Merge::Config
{

// The animations of the item kinds: five lists and two records as authored. Each map is built from
// its list the first time it is asked for and kept.
class ItemsAnimationsConfig : public IItemsAnimationsConfig
{
public:
    // The rig of animations.json whose clips the item views play.
    std::string _rig;
    std::vector<WorkshopItemAnimations> _workshopItemsAnimations;
    std::vector<MergableItemAnimations> _mergableItemsAnimations;
    std::vector<SingleItemAnimation> _singleItemAnimations;
    Config::PotAnimations _potAnimations;
    BuildingAnimations _clearBuildingAnimations;
    std::vector<ChestsOpenedAnimations> _chestOpenAnimations;
    std::vector<CellLockAnimations> _cellLockAnimations;

    ItemsAnimationsConfig() = default;
    // The maps point into the lists: a copy builds its own.
    ItemsAnimationsConfig(const ItemsAnimationsConfig& other);
    ItemsAnimationsConfig& operator=(const ItemsAnimationsConfig& other);

    const Map<WorkshopItemAnimations>& WorkshopItemsAnimations() const override;
    const Map<MergableItemAnimations>& MergableItemsAnimations() const override;
    const Map<SingleItemAnimation>& SingleItemAnimations() const override;
    const Config::PotAnimations& PotAnimations() const override { return _potAnimations; }
    const BuildingAnimations& ClearBuildingAnimations() const override { return _clearBuildingAnimations; }
    const Map<ChestsOpenedAnimations>& ChestOpenAnimations() const override;
    const std::vector<CellLockAnimations>& CellLock() const override { return _cellLockAnimations; }

private:
    template <typename T>
    struct Lazy
    {
        bool Built = false;
        Map<T> Entries;
    };

    template <typename T>
    static const Map<T>& Build(Lazy<T>& lazy, const std::vector<T>& list);

    mutable Lazy<WorkshopItemAnimations> _workshops;
    mutable Lazy<MergableItemAnimations> _mergables;
    mutable Lazy<SingleItemAnimation> _singles;
    mutable Lazy<ChestsOpenedAnimations> _chests;
};

} // namespace Hearthly::Merge::Config
