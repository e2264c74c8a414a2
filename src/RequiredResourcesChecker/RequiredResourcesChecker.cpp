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

RequiredResourcesChecker::ItemList RequiredResourcesChecker::GetAllMatchingItems(const Grid& grid, ItemId itemId,
                                                                                int32_t level,
                                                                                bool includeOccupyingCells)
{
    ItemList found;
    const auto matches = [&](const std::shared_ptr<ICellItem>& item) {
        return item != nullptr && ItemLevelMatch::Matches(item->Id(), CellHelper::GetLevel(*item), itemId, level);
    };
    for (const auto& cell : grid.Cells())
    {
        if (includeOccupyingCells && cell->IsBusy() && matches(cell->OccupiedBy()))
        {
            found.push_back(cell->OccupiedBy());
        }
        if (matches(cell->CellItem()))
        {
            found.push_back(cell->CellItem());
        }
    }
    return found;
}

RequiredResourcesChecker::ItemList RequiredResourcesChecker::GetResourcesOnGrid(
    const Config::TaskResource& resource) const
{
    ItemList found;
    for (const auto& cell : _grid.Cells())
    {
        const auto& item = cell->CellItem();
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
    // Asked for every open task on every board change: count in place and stop once there are enough.
    for (const auto& resource : requiredResources)
    {
        int64_t have = 0;
        for (const auto& cell : _grid.Cells())
        {
            if (have >= resource.Count)
            {
                break;
            }
            const auto& item = cell->CellItem();
            if (item != nullptr && Matches(*item, resource))
            {
                ++have;
            }
        }
        for (const auto& item : _storehouse.Resources())
        {
            if (have >= resource.Count)
            {
                break;
            }
            if (item != nullptr && Matches(*item, resource))
            {
                ++have;
            }
        }
        if (have < resource.Count)
        {
            return false;
        }
    }
    return true;
}

} // namespace Hearthly::Merge
