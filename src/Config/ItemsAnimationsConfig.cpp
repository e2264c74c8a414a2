/*
 * Serves the authored animation lists as lookup maps by item kind. The four map getters each pass
 * their own list and cache to Build, which does the indexing for all of them. A list has to be
 * complete before its getter first runs, since entries added later don't reach the map.
 */
#include "Config/ItemsAnimationsConfig.h"

namespace Hearthly::Merge::Config
{

// The four caches are left out of the initializer list, so they start empty and unbuilt.
ItemsAnimationsConfig::ItemsAnimationsConfig(
    const ItemsAnimationsConfig& other)
    : _rig(other._rig), _workshopItemsAnimations(other._workshopItemsAnimations),
      _mergableItemsAnimations(other._mergableItemsAnimations), _singleItemAnimations(other._singleItemAnimations),
      _potAnimations(other._potAnimations), _clearBuildingAnimations(other._clearBuildingAnimations),
      _chestOpenAnimations(other._chestOpenAnimations), _cellLockAnimations(other._cellLockAnimations)
{
}

ItemsAnimationsConfig& ItemsAnimationsConfig::operator=(
    const ItemsAnimationsConfig& other)
{
    if (this != &other)
    {
        *this = ItemsAnimationsConfig(other);
    }
    return *this;
}

template <typename T>
const IItemsAnimationsConfig::Map<T>& ItemsAnimationsConfig::Build(Lazy<T>& lazy,
                                                                                   const std::vector<T>& list)
{
    if (!lazy.Built)
    {
        // A separate flag is needed because an empty list gives an empty map, which would
        // otherwise look unbuilt.
        lazy.Built = true;
        for (const T& entry : list)
        {
            // emplace leaves an existing key alone, so of two entries for one kind the earlier
            // stays. The map stores the address of the list's own element, which a reallocation of
            // the list would leave dangling.
            lazy.Entries.emplace(entry.ItemId, &entry);
        }
    }
    return lazy.Entries;
}

const IItemsAnimationsConfig::Map<WorkshopItemAnimations>&
ItemsAnimationsConfig::WorkshopItemsAnimations() const
{
    return Build(_workshops, _workshopItemsAnimations);
}

const IItemsAnimationsConfig::Map<MergableItemAnimations>&
ItemsAnimationsConfig::MergableItemsAnimations() const
{
    return Build(_mergables, _mergableItemsAnimations);
}

const IItemsAnimationsConfig::Map<SingleItemAnimation>& ItemsAnimationsConfig::SingleItemAnimations() const
{
    return Build(_singles, _singleItemAnimations);
}

const IItemsAnimationsConfig::Map<ChestsOpenedAnimations>&
ItemsAnimationsConfig::ChestOpenAnimations() const
{
    return Build(_chests, _chestOpenAnimations);
}

} // namespace Hearthly::Merge::Config
