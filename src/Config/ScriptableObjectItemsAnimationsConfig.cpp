/*
 * Builds lookup maps by item kind over the authored animation lists. Each of the four getters
 * hands its own cache and list to Build, which fills the cache on the first call and returns the
 * same map afterwards. The lists must be complete before that first call and stay unchanged after
 * it. The caches are filled from const methods without a lock, so first calls must not run on
 * several threads at once.
 */
#include "Config/ScriptableObjectItemsAnimationsConfig.h"

namespace Hearthly::Merge::Config
{

// The four caches are missing from this list, so they start empty and unbuilt in the copy.
ScriptableObjectItemsAnimationsConfig::ScriptableObjectItemsAnimationsConfig(
    const ScriptableObjectItemsAnimationsConfig& other)
    : _rig(other._rig), _workshopItemsAnimations(other._workshopItemsAnimations),
      _mergableItemsAnimations(other._mergableItemsAnimations), _singleItemAnimations(other._singleItemAnimations),
      _potAnimations(other._potAnimations), _clearBuildingAnimations(other._clearBuildingAnimations),
      _chestOpenAnimations(other._chestOpenAnimations), _cellLockAnimations(other._cellLockAnimations)
{
}

ScriptableObjectItemsAnimationsConfig& ScriptableObjectItemsAnimationsConfig::operator=(
    const ScriptableObjectItemsAnimationsConfig& other)
{
    if (this != &other)
    {
        *this = ScriptableObjectItemsAnimationsConfig(other);
    }
    return *this;
}

template <typename T>
const IItemsAnimationsConfig::Map<T>& ScriptableObjectItemsAnimationsConfig::Build(Lazy<T>& lazy,
                                                                                   const std::vector<T>& list)
{
    if (!lazy.Built)
    {
        // Set even when the list is empty, so an empty map also counts as built.
        lazy.Built = true;
        for (const T& entry : list)
        {
            // Stores the address of the list's entry, not a copy: growing the list later would
            // leave the pointer dangling.
            lazy.Entries.emplace(entry.ItemId, &entry);
        }
    }
    return lazy.Entries;
}

const IItemsAnimationsConfig::Map<WorkshopItemAnimations>&
ScriptableObjectItemsAnimationsConfig::WorkshopItemsAnimations() const
{
    return Build(_workshops, _workshopItemsAnimations);
}

const IItemsAnimationsConfig::Map<MergableItemAnimations>&
ScriptableObjectItemsAnimationsConfig::MergableItemsAnimations() const
{
    return Build(_mergables, _mergableItemsAnimations);
}

const IItemsAnimationsConfig::Map<SingleItemAnimation>& ScriptableObjectItemsAnimationsConfig::SingleItemAnimations() const
{
    return Build(_singles, _singleItemAnimations);
}

const IItemsAnimationsConfig::Map<ChestsOpenedAnimations>&
ScriptableObjectItemsAnimationsConfig::ChestOpenAnimations() const
{
    return Build(_chests, _chestOpenAnimations);
}

} // namespace Hearthly::Merge::Config
