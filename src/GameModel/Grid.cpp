/*
 * Keeps the board's cells and items, tells listeners about changes and answers searches for items
 * and free cells. Cells live in a vector in insertion order, with an index from position to slot
 * beside it. Changes to cells go through RaiseChanged, which marks the cached free-cell list stale
 * and then raises the events, or notes them for later while changes are held. Free-cell searches
 * by board position rebuild that cache on demand, so code that alters items or cells in place has
 * to call OnStateChanged, or the next search works from old data.
 */
#include "GameModel/Grid.h"

#include "Core/ItemIdHelpers.h"
#include "GameModel/Cell.h"
#include "GameModel/CellHelper.h"
#include "GameModel/ICellItem.h"
#include "GameModel/IDraggable.h"
#include "Platform/Format.h"
#include "Platform/ILog.h"

#include <utility>

namespace Hearthly::Merge
{

using Platform::CellPosition;
using Platform::Vector3;

Grid::Grid(const Config::IConfig& config, const Config::IChestsConfig& chestsConfig,
           const Config::IAsteroidsConfig& asteroidsConfig, CellItemFactory* cellItemsFactory,
           IGameMessages& gameMessages, const Platform::ILocalisation& localisation,
           Platform::Scheduler& scheduler, Platform::ILog& log, Platform::IRandom& random)
    : _config(config), _chestsConfig(chestsConfig), _asteroidsConfig(asteroidsConfig),
      _cellItemsFactory(cellItemsFactory), _gameMessages(gameMessages), _localisation(localisation),
      _scheduler(scheduler), _log(log), _random(random)
{
}

Grid::~Grid()
{
    // Items may outlive the board (the storehouse keeps them): they must not point at dead cells.
    for (const auto& cell : _cells)
    {
        // Only items that still point at this cell are detached; one that has since moved to
        // another cell keeps its new link.
        if (const auto& item = cell->CellItem(); item != nullptr && item->Cell() == cell.get())
        {
            item->SetCell(nullptr);
        }
    }
}

Cell* Grid::GetCell(const CellPosition& position) const
{
    const auto found = _cellIndex.find(position);
    return found == _cellIndex.end() ? nullptr : _cells[found->second].get();
}

Cell* Grid::AddCell(const CellPosition& position)
{
    if (_cellIndex.contains(position))
    {
        return nullptr;
    }
    auto cell = std::make_unique<Cell>(position.x, position.y, this, true);
    Cell* raw = cell.get();
    // The handler captures this, so the connections are kept in the grid and dropped in Clear
    // together with the cells.
    _cellSubscriptions.push_back(
        raw->Occupied().Subscribe([this](Cell* occupied) { Cell_Occupied(occupied); }));
    // Link the cell with the cells beside it (cells are only ever removed all together).
    const std::pair<CellPosition, Cell::Side> sides[] = {
        {{position.x - 1, position.y, position.z}, Cell::Left},
        {{position.x + 1, position.y, position.z}, Cell::Right},
        {{position.x, position.y - 1, position.z}, Cell::Down},
        {{position.x, position.y + 1, position.z}, Cell::Up}};
    for (const auto& [side, direction] : sides)
    {
        if (Cell* other = GetCell(side))
        {
            raw->_sides[direction] = other;
            // Flipping the lowest bit gives the opposite side only while the enum keeps each
            // opposite pair on neighbouring values such as 0 and 1 or 2 and 3. Links are written
            // both ways, because the older cell could not know about this one when it was added.
            other->_sides[direction ^ 1] = raw; // Left <-> Right, Down <-> Up
        }
    }
    // The size before the push is the slot the new cell is about to take: with 3 cells stored, it
    // gets index 3. Swapping these two lines would shift every index by one.
    _cellIndex.emplace(position, _cells.size());
    _cells.push_back(std::move(cell));
    return raw;
}

void Grid::SetCellItem(const CellPosition& position, CellItemPtr cellItem)
{
    if (cellItem == nullptr)
    {
        _log.Error(Platform::Format("Grid: no item to set on cell {0}", position));
        return;
    }
    Cell* cell = GetCell(position);
    if (cell == nullptr)
    {
        cell = AddCell(position);
    }
    // The item is placed before any event goes out. CellItemSet comes first, then the board's
    // change events, then the item's own StateChanged; holding changes silences only the board's
    // change events.
    cell->SetCellItem(cellItem);
    _cellItemSet.Raise(cellItem);
    RaiseChanged(cell);
    cellItem->StateChanged().Raise(cellItem);
}

void Grid::ClearCell(const CellPosition& position)
{
    Cell* cell = GetCell(position);
    if (cell == nullptr)
    {
        _log.Error(Platform::Format("Grid: there is no cell {0} to clear", position));
        return;
    }
    cell->Clear();
    RaiseChanged(cell);
}

void Grid::RemoveItemFromGrid(const CellItemPtr& cellItem)
{
    if (cellItem == nullptr)
    {
        return;
    }
    // Raised before the checks below, so listeners hear of the removal even when the item turns
    // out to stand on no cell, and they can still read its old cell.
    _cellItemRemovedFromGrid.Raise(cellItem);
    Cell* cell = cellItem->Cell();
    // Looking the cell up by its position also rejects a cell that does not belong to this grid.
    if (cell == nullptr || GetCell(cell->Position()) != cell)
    {
        _log.Error(
            Platform::Format("Grid: item {0} to remove stands on no cell", ItemIdToName(cellItem->Id())));
        return;
    }
    // An item taken off earlier still remembers its old cell: never wipe the item that stands there now.
    if (cell->CellItem() != nullptr && cell->CellItem() != cellItem)
    {
        _log.Error(Platform::Format("Grid: item {0} to remove is no longer on cell {1}",
                                    ItemIdToName(cellItem->Id()), cell->Position()));
        return;
    }
    ClearCell(cell->Position());
}

void Grid::OnStateChanged()
{
    RaiseChanged(nullptr);
}

void Grid::RaiseChanged(Cell* cell)
{
    // Set before the hold check, so searches made while changes are held still see the current
    // board.
    _isFreeCellsDirty = true;
    if (_holds > 0)
    {
        _changedWhileHeld = true;
        return;
    }
    if (cell != nullptr)
    {
        _cellChanged.Raise(cell);
    }
    _stateChanged.Raise();
}

void Grid::HoldChanges()
{
    // Holds nest: each one needs its own release.
    ++_holds;
}

void Grid::ReleaseChanges()
{
    // With two holds, the first release only lowers the count to 1; the second reaches 0 and
    // raises the event if something changed. A release without a hold is ignored, which keeps the
    // count from going negative.
    if (_holds == 0 || --_holds > 0 || !_changedWhileHeld)
    {
        return;
    }
    // Reset before raising, so a change that a listener makes under a new hold is recorded afresh.
    _changedWhileHeld = false;
    _stateChanged.Raise();
}

void Grid::ProduceResource(Cell* sourceCell, Cell* destinationCell, CellItemPtr cellItem)
{
    if (destinationCell == nullptr)
    {
        _log.Error("Grid: no destination cell for a produced item");
        return;
    }
    // The reservation comes first, so an ItemProduced listener that looks for a free cell is not
    // offered this one.
    destinationCell->Occupy(cellItem);
    _itemProduced.Raise(cellItem, sourceCell, destinationCell);
}

void Grid::Cell_Occupied(Cell* cell)
{
    _cellOccupied.Raise(cell);
    RaiseChanged(cell);
}

void Grid::SetInitialized()
{
    // Only passes the signal on; the grid keeps no initialized flag and does not stop a second
    // call.
    _initialized.Raise();
}

void Grid::Clear()
{
    for (const auto& cell : _cells)
    {
        // Same guard as in the destructor: an item that already belongs to another cell is left
        // alone.
        if (const auto& item = cell->CellItem(); item != nullptr && item->Cell() == cell.get())
        {
            item->SetCell(nullptr);
        }
        cell->Clear();
    }
    _cellSubscriptions.clear();
    _cellIndex.clear();
    // The cached list points at the cells about to go: drop it so it cannot be read stale.
    _freeCellsCash.clear();
    _freeCellPositions.clear();
    _isFreeCellsDirty = true;
    // Destroying a cell ends its pending unlocks; take them out of the index first.
    auto cells = std::move(_cells);
    // The cells are destroyed from the local vector while _cells and the index are empty, so a
    // lookup made during their destruction finds no half-destroyed cell.
    _cells.clear();
    cells.clear();
    // Raised last, when the board is already empty.
    _deinitialized.Raise();
}

Cell* Grid::GetCell(const ICellItem& cellItem) const
{
    for (const auto& cell : _cells)
    {
        // Compares addresses, so an equal item of the same kind and level does not match.
        if (cell->CellItem().get() == &cellItem)
        {
            return cell.get();
        }
    }
    return nullptr;
}

Grid::CellItemPtr Grid::GetFirstCellItem(ItemId id, int32_t level) const
{
    for (const auto& cell : _cells)
    {
        const auto& item = cell->CellItem();
        // The level is compared for every kind here, whereas GetAllCellItems ignores it for kinds
        // without levels.
        if (item != nullptr && item->Id() == id && CellHelper::GetLevel(*item) == level)
        {
            return item;
        }
    }
    return nullptr;
}

Grid::CellItemList Grid::GetAllCellItems(ItemId id, int32_t level, bool includeOccupyingCells) const
{
    const bool hasLevel = ItemIdHelpers::HasLevel(id);
    const auto matches = [&](const CellItemPtr& item)
    { return item != nullptr && item->Id() == id && (!hasLevel || CellHelper::GetLevel(*item) == level); };
    CellItemList result;
    for (const auto& cell : _cells)
    {
        // OccupiedBy is the item a cell is reserved for, not the one standing on it. Both are
        // tested separately, so one cell can add two entries, the reserved item first.
        if (includeOccupyingCells && cell->IsBusy() && matches(cell->OccupiedBy()))
        {
            result.push_back(cell->OccupiedBy());
        }
        if (matches(cell->CellItem()))
        {
            result.push_back(cell->CellItem());
        }
    }
    return result;
}

int32_t Grid::GetCellItemsCount(ItemId id, int32_t level) const
{
    // Includes items still on their way to a reserved cell: two standing and one reserved give 3.
    return static_cast<int32_t>(GetAllCellItems(id, level, true).size());
}

bool Grid::IsFree(const Cell& cell) const
{
    // A reserved cell is still empty until its item arrives, so the busy test is what keeps two
    // items from being sent to the same cell.
    return CellHelper::IsOpen(cell) && cell.IsEmpty() && !cell.IsBusy();
}

// Rebuilds the list only when it is stale. The returned reference is to the cache itself, so its
// contents change with the next rebuild or Clear.
const std::vector<Cell*>& Grid::GetFreeCells()
{
    if (!_isFreeCellsDirty)
    {
        return _freeCellsCash;
    }
    _freeCellsCash.clear();
    _freeCellPositions.clear();
    for (const auto& cell : _cells)
    {
        if (IsFree(*cell))
        {
            _freeCellsCash.push_back(cell.get());
            // Filled in step with the cell list: index i in both vectors means the same cell,
            // which GetNearestFreeCell relies on.
            _freeCellPositions.push_back(cell->Position());
        }
    }
    _isFreeCellsDirty = false;
    return _freeCellsCash;
}

int32_t Grid::FreeCellsCount()
{
    return static_cast<int32_t>(GetFreeCells().size());
}

// Scans the cells directly, because a const method cannot refresh the cache; it stops at the first
// match.
Cell* Grid::GetFirstFreeCell() const
{
    for (const auto& cell : _cells)
    {
        if (IsFree(*cell))
        {
            return cell.get();
        }
    }
    return nullptr;
}

// The first cell with the smallest distance is what a stable sort by distance puts first, so a
// single pass gives the same answer as sorting.
Cell* Grid::GetNearestFreeCell(const CellPosition& position)
{
    // Has to come before the loop, since this call also refreshes _freeCellPositions.
    const std::vector<Cell*>& free = GetFreeCells();
    // The list size serves as the mark for nothing found yet, as no valid index can equal it.
    size_t nearest = free.size();
    float best = 0.0f;
    for (size_t i = 0; i < _freeCellPositions.size(); ++i)
    {
        const CellPosition& p = _freeCellPositions[i];
        const auto dx = static_cast<float>(p.x - position.x);
        const auto dy = static_cast<float>(p.y - position.y);
        const auto dz = static_cast<float>(p.z - position.z);
        const float distance = dx * dx + dy * dy + dz * dz;
        // The strict comparison keeps the earlier cell on a tie. From (0,0), free cells at (2,0),
        // (1,1) and (-1,1) have squared distances 4, 2 and 2, so (1,1) wins. Squares order the
        // same way as real distances, so no root is needed.
        if (nearest == free.size() || distance < best)
        {
            nearest = i;
            best = distance;
        }
    }
    return nearest == free.size() ? nullptr : free[nearest];
}

Cell* Grid::GetNearestFreeCell(const Vector3& worldPosition) const
{
    Cell* nearest = nullptr;
    float best = 0.0f;
    for (const auto& cell : _cells)
    {
        if (!IsFree(*cell))
        {
            continue;
        }
        // Measures from each cell's world position, which the cache does not hold, so every free
        // cell is computed anew. Ties again go to the cell added first.
        const Vector3 offset = CellHelper::WorldPosition(*cell) - worldPosition;
        const float distance = Platform::Dot(offset, offset);
        if (nearest == nullptr || distance < best)
        {
            nearest = cell.get();
            best = distance;
        }
    }
    return nearest;
}

Cell* Grid::GetNeighbour(const Cell& cell) const
{
    for (const Cell::Side side : {Cell::Right, Cell::Left, Cell::Up, Cell::Down})
    {
        Cell* neighbour = cell._sides[side];
        // Emptiness is tested first, so the item is only read when there is one.
        if (neighbour != nullptr &&
            (neighbour->IsEmpty() || neighbour->CellItem()->HasAttribute<IDraggable>()))
        {
            return neighbour;
        }
    }
    return nullptr;
}

void Grid::SetSheriffPosition(const Vector3& position)
{
    // A later call overwrites the earlier position; the other character setters work the same way
    // on their own key.
    _characterPositions[ItemId::Sheriff] = position;
}

void Grid::SetDogPosition(const Vector3& position)
{
    _characterPositions[ItemId::Dog] = position;
}

void Grid::SetCatPosition(const Vector3& position)
{
    _characterPositions[ItemId::Cat] = position;
}

void Grid::SetChickenPosition(const Vector3& position)
{
    _characterPositions[ItemId::Chicken] = position;
}

void Grid::SetCowPosition(const Vector3& position)
{
    _characterPositions[ItemId::Cow] = position;
}

Vector3 Grid::GetCharacterPosition(ItemId characterId) const
{
    const auto found = _characterPositions.find(characterId);
    if (found == _characterPositions.end())
    {
        _log.Error(Platform::Format("Grid: no position stored for character {0}", ItemIdToName(characterId)));
        return {};
    }
    return found->second;
}

bool Grid::HasCharacterPosition(ItemId characterId) const
{
    // Lets a caller tell a position stored at the origin from one never set, without the error
    // line of GetCharacterPosition.
    return _characterPositions.contains(characterId);
}

} // namespace Hearthly::Merge
