/*
 * Keeps an ordered list of the item kinds and levels seen on the grid, with a hash set of packed
 * keys beside it. Both grid events end in Record, which adds to the two together, and SetModel
 * rebuilds both from a save.
 */
#include "GridItemsAppearanceChecker/GridItemsAppearanceChecker.h"

#include "Core/ItemIdHelpers.h"
#include "GameModel/Cell.h"
#include "GameModel/CellHelper.h"
#include "GameModel/Grid.h"
#include "GameModel/ICellItem.h"

#include <utility>

namespace Hearthly::Merge::GridItemsAppearance
{

GridItemsAppearanceChecker::GridItemsAppearanceChecker(Grid& grid) : _grid(grid)
{
    _initializedConnection = _grid.Initialized().Subscribe([this] { OnGridInitialized(); });
    _cellItemSetConnection = _grid.CellItemSet().Subscribe(
        [this](const std::shared_ptr<ICellItem>& item)
        {
            // Record takes a reference, so an event with a null item must stop here.
            if (item != nullptr)
            {
                Record(*item);
            }
        });
}

GridItemsAppearanceChecker::~GridItemsAppearanceChecker()
{
    _initializedConnection.Disconnect();
    _cellItemSetConnection.Disconnect();
}

void GridItemsAppearanceChecker::Dispose()
{
    _cellItemSetConnection.Disconnect();
}

void GridItemsAppearanceChecker::OnGridInitialized()
{
    // Disconnecting first makes this scan run once, even if the event is raised again.
    _initializedConnection.Disconnect();
    for (const auto& cell : _grid.Cells())
    {
        if (cell->CellItem() != nullptr && CellHelper::IsOpen(*cell) && !cell->IsLocked())
        {
            Record(*cell->CellItem());
        }
    }
}

int64_t GridItemsAppearanceChecker::Key(ItemId id, int32_t level)
{
    // Kind in the high half, level in the low: kind 3 at level 2 gives 3 * 2^32 + 2 = 12884901890.
    // The unsigned cast stops a negative level from spreading its sign bits over the kind.
    return (static_cast<int64_t>(static_cast<int32_t>(id)) << 32) | static_cast<uint32_t>(level);
}

void GridItemsAppearanceChecker::Record(const ICellItem& item)
{
    const IdLevel pair{item.Id(), CellHelper::GetLevel(item)};
    if (!_known.insert(Key(pair.Id, pair.Level)).second)
    {
        return;
    }
    _model.AppearedItemsList.push_back(pair);
    // Raised after both containers are updated, so a listener already finds the new pair; repeats
    // returned earlier and raise nothing.
    _changed.Raise();
}

bool GridItemsAppearanceChecker::IsItemAppearedOnGrid(ItemId itemId, int32_t level) const
{
    return _known.contains(Key(itemId, level));
}

std::vector<ItemId> GridItemsAppearanceChecker::GetAppearedDishes() const
{
    std::vector<ItemId> dishes;
    for (const auto& pair : _model.AppearedItemsList)
    {
        if (ItemIdHelpers::IsDish(pair.Id))
        {
            dishes.push_back(pair.Id);
        }
    }
    return dishes;
}

void GridItemsAppearanceChecker::SetModel(GridItemsAppearanceCheckerModel model)
{
    // A saved list is outside input: keep the first of any repeated pair.
    _model.AppearedItemsList.clear();
    // A key left over from before would make the insert below fail and drop that restored pair
    // from the list.
    _known.clear();
    for (const auto& pair : model.AppearedItemsList)
    {
        if (_known.insert(Key(pair.Id, pair.Level)).second)
        {
            _model.AppearedItemsList.push_back(pair);
        }
    }
}

} // namespace Hearthly::Merge::GridItemsAppearance
