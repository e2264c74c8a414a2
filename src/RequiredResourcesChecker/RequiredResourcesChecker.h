#pragma once

#include "Config/TaskResource.h"

#include <memory>
#include <span>
#include <vector>

namespace Hearthly::Merge
{

class Grid;
class ICellItem;
class IStorehouse;

// Finds what a task asks for on the board and in the storehouse. Levels below 1 count as 1 on
// both sides, so kinds without levels match whatever level the task names.
class RequiredResourcesChecker
{
public:
    using ItemList = std::vector<std::shared_ptr<ICellItem>>;

    RequiredResourcesChecker(IStorehouse& storehouse, Grid& grid);

    // Items standing on board cells, in the grid's order of cells.
    ItemList GetResourcesOnGrid(const Config::TaskResource& resource) const;
    // Stored items, in insertion order.
    ItemList GetItemsFromStore(const Config::TaskResource& resource) const;
    // True when every entry, in order, is covered by the board plus the storehouse; an empty list is.
    bool HasEnoughResources(std::span<const Config::TaskResource> requiredResources) const;
    // Any task configuration with a RequiredResources list.
    template <typename TaskConfig>
    bool HasEnoughResources(const TaskConfig& task) const
        requires requires { std::span<const Config::TaskResource>(task.RequiredResources); }
    {
        return HasEnoughResources(std::span<const Config::TaskResource>(task.RequiredResources));
    }

    static bool Matches(const ICellItem& item, const Config::TaskResource& resource);
    // Board items of that kind and level by the same matcher, in cell order; with
    // includeOccupyingCells also the items on their way to a reserved cell (before the cell's own).
    static ItemList GetAllMatchingItems(const Grid& grid, ItemId itemId, int32_t level, bool includeOccupyingCells);

private:
    IStorehouse& _storehouse;
    Grid& _grid;
};

} // namespace Hearthly::Merge
