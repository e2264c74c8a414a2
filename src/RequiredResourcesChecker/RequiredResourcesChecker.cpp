#include "RequiredResourcesChecker/RequiredResourcesChecker.h"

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
    return item.Id() == resource.ItemId &&
           std::max(CellHelper::GetLevel(item), 1) == std::max(resource.Level, 1);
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
    for (const auto& resource : requiredResources)
    {
        const auto have = GetResourcesOnGrid(resource).size() + GetItemsFromStore(resource).size();
        if (static_cast<int64_t>(have) < resource.Count)
        {
            return false;
        }
    }
    return true;
}

} // namespace Hearthly::Merge
