/*
 * Turns a task into markers on the board: SelectItems clears the old ones, picks what to look for
 * by the kind of task, and passes it through MarkChain and MarkItems down to Mark. Three lists
 * share one index, so the selection, the cell and the item of a marker are added and erased
 * together. Changes of the grid drop markers whose cell has lost its item, and a timer, when there
 * is a scheduler, clears the rest.
 */
#include "FindSelectSystem/FindSelect.h"

#include "Config/DoItTaskConfig.h"
#include "Config/DoItWithTaskConfig.h"
#include "Config/IMergeChainConfig.h"
#include "Config/RemoveTaskConfig.h"
#include "Config/UpgradeTaskConfig.h"
#include "Core/ItemIdHelpers.h"
#include "GameModel/Cell.h"
#include "GameModel/CellHelper.h"
#include "GameModel/Grid.h"
#include "RequiredResourcesChecker/RequiredResourcesChecker.h"
#include "GameModel/ICellItem.h"
#include "Platform/Scheduler.h"

#include <algorithm>
#include <utility>

namespace Hearthly::Merge
{

FindSelect::FindSelect(Grid& grid, ITasksSystem* tasksSystem, TutorialSelectionPool& selectionPool,
                       Config::IMergeChainConfig& mergeChainConfig, Platform::Scheduler* loop)
    : _grid(grid), _tasksSystem(tasksSystem), _selectionPool(selectionPool), _mergeChainConfig(mergeChainConfig),
      _loop(loop)
{
    _gridChanged = _grid.StateChanged().Subscribe([this] { DropStale(); });
}

FindSelect::~FindSelect()
{
    Clear();
}

// Safe to repeat: with nothing marked and no timer the lists are simply empty. Selections belong
// to the pool and go back to it before their pointers are forgotten.
void FindSelect::Clear()
{
    // A timer left from an earlier selection would otherwise cut the next selection's markers
    // short.
    CancelTimer();
    for (auto* selection : _spawnedSelections)
    {
        _selectionPool.Return(selection);
    }
    _spawnedSelections.clear();
    _markedCells.clear();
    _markedItems.clear();
}

void FindSelect::CancelTimer()
{
    if (_loop != nullptr && _timer != 0)
    {
        // The id is set to 0 before Cancel runs, so 0 keeps meaning that no timer is pending.
        _loop->Cancel(std::exchange(_timer, 0));
    }
}

void FindSelect::DropStale()
{
    // A star landing elsewhere or a seed caught must not take the player's markers away.
    for (size_t i = _markedCells.size(); i-- > 0;)
    {
        const Cell* cell = _markedCells[i];
        const auto& marked = _markedItems[i];
        // Matches by identity, either as the cell's item or as the one the cell is reserved for,
        // so a marker survives the landing of its item. The shared pointer in _markedItems keeps
        // the item alive, so a new item cannot turn up at the same address and pass for it.
        if (cell->CellItem() == marked || cell->OccupiedBy() == marked)
        {
            continue;
        }
        _selectionPool.Return(_spawnedSelections[i]);
        _spawnedSelections.erase(_spawnedSelections.begin() + static_cast<std::ptrdiff_t>(i));
        _markedCells.erase(_markedCells.begin() + static_cast<std::ptrdiff_t>(i));
        _markedItems.erase(_markedItems.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (_markedCells.empty())
    {
        CancelTimer();
    }
}

void FindSelect::Mark(const Cell& cell, const std::shared_ptr<ICellItem>& item)
{
    auto* selection = _selectionPool.Get();
    selection->Position = CellHelper::WorldPosition(cell);
    _spawnedSelections.push_back(selection);
    _markedCells.push_back(&cell);
    _markedItems.push_back(item);
}

void FindSelect::MarkItems(ItemId itemId, int32_t level)
{
    for (const auto& item : RequiredResourcesChecker::GetAllMatchingItems(_grid, itemId, level, true))
    {
        // An item on its way marks the cell reserved for it.
        const Cell* cell = item->Cell();
        // Without a cell of its own the item is looked up among the reservations; if no cell is
        // reserved for it, it gets no marker.
        if (cell == nullptr)
        {
            for (const auto& candidate : _grid.Cells())
            {
                if (candidate->OccupiedBy() == item)
                {
                    cell = candidate.get();
                    break;
                }
            }
        }
        if (cell != nullptr)
        {
            Mark(*cell, item);
        }
    }
}

// Marks every entry of the merge chain found for the item, or just the item at its own level when
// there is no chain.
void FindSelect::MarkChain(ItemId itemId, int32_t level)
{
    auto chain = _mergeChainConfig.GetChainFor(itemId, level);
    if (!chain)
    {
        MarkItems(itemId, level);
        return;
    }
    for (const auto& entry : *chain)
    {
        MarkItems(entry.Id, entry.Level);
    }
}

// The casts rely on Kind matching the real type of the record. A kind not handled here still
// clears the old markers, but marks nothing and raises nothing.
void FindSelect::SelectItems(const Config::TaskConfig& record)
{
    Clear();
    switch (record.Kind())
    {
    case Config::TaskConfigKind::DoItTaskConfig:
        for (const auto& required : static_cast<const Config::DoItTaskConfig&>(record).RequiredResources)
        {
            MarkChain(required.ItemId, required.Level);
            _itemsSelected.Raise(required.ItemId, required.Level);
        }
        break;
    case Config::TaskConfigKind::DoItWithTaskConfig:
    {
        const auto& doItWith = static_cast<const Config::DoItWithTaskConfig&>(record);
        MarkItems(doItWith.FromResource, doItWith.FromResourceLevel);
        // Obstacles and the pot are marked without raising ItemsSelected.
        if (!ItemIdHelpers::IsObstacle(doItWith.FromResource) && doItWith.FromResource != ItemId::Pot)
        {
            _itemsSelected.Raise(doItWith.FromResource, doItWith.FromResourceLevel);
        }
        break;
    }
    case Config::TaskConfigKind::RemoveTaskConfig:
        for (const auto& required : static_cast<const Config::RemoveTaskConfig&>(record).RequiredResources)
        {
            // Dishes get neither marker nor event. House products below raise a request instead of
            // being marked.
            if (ItemIdHelpers::IsDish(required.ItemId))
            {
                continue;
            }
            if (ItemIdHelpers::IsHouseProduct(required.ItemId))
            {
                _findSelectRequestSent.Raise(required.ItemId);
                continue;
            }
            MarkChain(required.ItemId, required.Level);
            _itemsSelected.Raise(required.ItemId, required.Level);
        }
        break;
    case Config::TaskConfigKind::UpgradeTaskConfig:
        for (const auto& required : static_cast<const Config::UpgradeTaskConfig&>(record).RequiredResources)
        {
            const auto onBoard = RequiredResourcesChecker::GetAllMatchingItems(_grid, required.ItemId, required.Level, true).size();
            // Only the first resource that falls short is shown. With 3 of 3 and then 2 of 5 on
            // the board, the first is passed over, the second is marked, and the loop stops.
            if (static_cast<int64_t>(onBoard) < required.Count)
            {
                MarkChain(required.ItemId, required.Level);
                _itemsSelected.Raise(required.ItemId, required.Level);
                break;
            }
        }
        break;
    default:
        break;
    }
    if (_loop != nullptr && !_markedCells.empty())
    {
        _timer = _loop->PostDelayed(MarkersMs, [this]
                                    {
                                        // This timer has already fired, so its id is dropped
                                        // before Clear could try to cancel it.
                                        _timer = 0;
                                        Clear();
                                    });
    }
}

} // namespace Hearthly::Merge
