/*
 * Collects the items that match a task's resource from the board and the storehouse, and decides
 * whether a list of requirements is met. Both searches go through Matches, so board and store
 * follow one rule for kind and level. Nothing is reserved or removed here; the lists share
 * ownership of the items found.
 */
#include "RequiredResourcesChecker/RequiredResourcesChecker.h"

#include "Core/ItemLevelMatch.h"
#include "GameModel/Cell.h"
#include "GameModel/CellHelper.h"
#include "GameModel/Grid.h"
#include "GameModel/ICellItem.h"
#include "Storehouse/IStorehouse.h"

#include <algorithm>

namespace Hearthly::Merge
{

RequiredResourcesChecker::RequiredResourcesChecker(IStorehouse& storehouse, Grid& grid)
    : _storehouse(storehouse), _grid(grid)
{
}

bool RequiredResourcesChecker::Matches(const ICellItem& item, const Config::TaskResource& resource)
{
    return ItemLevelMatch::Matches(item.Id(), CellHelper::GetLevel(item), resource.ItemId, resource.Level);
}

RequiredResourcesChecker::ItemList RequiredResourcesChecker::GetResourcesOnGrid(
    const Config::TaskResource& resource) const
{
    ItemList found;
    for (const auto& cell : _grid.Cells())
    {
        const auto& item = cell->CellItem();
        // A cell without an item holds null and is passed over.
        if (item != nullptr && Matches(*item, resource))
        {
            found.push_back(item);
        }
    }
    return found;
}

RequiredResourcesChecker::ItemList RequiredResourcesChecker::GetItemsFromStore(
    const Config::TaskResource& resource) const
{
    ItemList found;
    for (const auto& item : _storehouse.Resources())
    {
        if (item != nullptr && Matches(*item, resource))
        {
            found.push_back(item);
        }
    }
    return found;
}

bool RequiredResourcesChecker::HasEnoughResources(std::span<const Config::TaskResource> requiredResources) const
{
    for (const auto& resource : requiredResources)
    {
        const auto have = GetResourcesOnGrid(resource).size() + GetItemsFromStore(resource).size();
        // Two on the board and one stored cover a Count of 3; a Count of 0 needs nothing.
        if (static_cast<int64_t>(have) < resource.Count)
        {
            return false;
        }
    }
    return true;
}

} // namespace Hearthly::Merge
