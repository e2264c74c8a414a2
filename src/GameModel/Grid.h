#pragma once

#include "Core/ItemId.h"
#include "GameModel/Cell.h"
#include "Platform/CellPosition.h"
#include "Platform/Event.h"
#include "Platform/Vector.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Hearthly::Platform
{
class ILocalisation;
class ILog;
class IRandom;
class Scheduler;
} // namespace Hearthly::Platform

namespace Hearthly::Merge::Config
{
class IAsteroidsConfig;
class IChestsConfig;
class IConfig;
} // namespace Hearthly::Merge::Config

namespace Hearthly::Merge
{

class CellItemFactory;
class ICellItem;
class IGameMessages;

// The board: owns the cells, keyed by position and kept in the order they were added (every scan
// runs in that order), and is the one place where items are put on cells, taken off and found.
// Everything runs on the main thread.
class Grid
{
  public:
    using CellItemPtr = std::shared_ptr<ICellItem>;
    using CellItemList = std::vector<CellItemPtr>;

    // The item factory needs the grid, so it may be handed over later with SetCellItemsFactory.
    // The chest configuration completes the level count of a kind.
    Grid(const Config::IConfig& config, const Config::IChestsConfig& chestsConfig,
         const Config::IAsteroidsConfig& asteroidsConfig, CellItemFactory* cellItemsFactory,
         IGameMessages& gameMessages, const Platform::ILocalisation& localisation,
         Platform::Scheduler& scheduler, Platform::ILog& log, Platform::IRandom& random);
    ~Grid();
    Grid(const Grid&) = delete;
    Grid& operator=(const Grid&) = delete;

    void SetCellItemsFactory(CellItemFactory& cellItemsFactory) { _cellItemsFactory = &cellItemsFactory; }

    // --- events ---
    Platform::Event<>& StateChanged() { return _stateChanged; }
    // Raised just before StateChanged for a change of one cell (an item set, cleared or reserved,
    // a cell unlocked); a StateChanged without it changed items in place anywhere.
    Platform::Event<Cell*>& CellChanged() { return _cellChanged; }
    Platform::Event<Cell*>& CellOccupied() { return _cellOccupied; }
    // The item (not yet on the board), the source cell, the reserved destination cell.
    Platform::Event<CellItemPtr, Cell*, Cell*>& ItemProduced() { return _itemProduced; }
    Platform::Event<CellItemPtr>& CellItemSet() { return _cellItemSet; }
    Platform::Event<CellItemPtr>& CellItemRemovedFromGrid() { return _cellItemRemovedFromGrid; }
    Platform::Event<>& Initialized() { return _initialized; }
    Platform::Event<>& Deinitialized() { return _deinitialized; }
    Platform::Event<CellItemList>& ItemsProducedByMerge() { return _itemsProducedByMerge; }

    // --- cells ---
    // Every cell in the order it was added.
    const std::vector<std::unique_ptr<Cell>>& Cells() const { return _cells; }
    size_t CellsCount() const { return _cells.size(); }
    // The cell at a position, or nullptr.
    Cell* GetCell(const Platform::CellPosition& position) const;

    // nullptr (and no change) when a cell already stands there. Raises nothing.
    Cell* AddCell(const Platform::CellPosition& position);
    // Adds the cell when missing. A null item is refused with an error line.
    void SetCellItem(const Platform::CellPosition& position, CellItemPtr cellItem);
    // The item that stood there is not told. A position without a cell is refused with an error line.
    void ClearCell(const Platform::CellPosition& position);
    void RemoveItemFromGrid(const CellItemPtr& cellItem);
    // Marks the free-cell list stale and raises StateChanged; for changes made to items in place.
    void OnStateChanged();
    // Reserves the destination for the item, then raises ItemProduced; the item is not on the board yet.
    void ProduceResource(Cell* sourceCell, Cell* destinationCell, CellItemPtr cellItem);
    void SetInitialized();
    // While held (a level importing), changes raise no StateChanged nor CellChanged; the last
    // release raises one StateChanged for all of them, so listeners walk the board once.
    void HoldChanges();
    void ReleaseChanges();
    // Removes every cell and raises Deinitialized. The character positions stay.
    void Clear();

    // --- searches ---
    // The cell whose item is that very item, or nullptr.
    Cell* GetCell(const ICellItem& cellItem) const;
    CellItemPtr GetFirstCellItem(ItemId id, int32_t level) const;
    CellItemList GetAllCellItems(ItemId id, int32_t level, bool includeOccupyingCells) const;
    int32_t GetCellItemsCount(ItemId id, int32_t level) const;
    // From the cached free-cell list: no scan while nothing has changed.
    int32_t FreeCellsCount();
    Cell* GetFirstFreeCell() const;
    Cell* GetNearestFreeCell(const Platform::CellPosition& position);
    Cell* GetNearestFreeCell(const Platform::Vector3& worldPosition) const;
    // The first of right, left, up, down that is a cell and is empty or holds a draggable item.
    Cell* GetNeighbour(const Cell& cell) const;

    // --- characters ---
    void SetSheriffPosition(const Platform::Vector3& position);
    void SetDogPosition(const Platform::Vector3& position);
    void SetCatPosition(const Platform::Vector3& position);
    void SetChickenPosition(const Platform::Vector3& position);
    void SetCowPosition(const Platform::Vector3& position);
    // The stored position; the origin (with an error line) for a character never set.
    Platform::Vector3 GetCharacterPosition(ItemId characterId) const;
    bool HasCharacterPosition(ItemId characterId) const;

    // --- merging ---
    // The connected group of equal items around the cell, depth first.
    std::vector<Cell*> GetAllNeighbours(Cell* cell) const;
    // The cells a drop of cell1's item on cell2 would merge, or an empty list. Changes nothing.
    std::vector<Cell*> GetMergeCells(Cell* cell1, Cell* cell2) const;
    // Merges the group around cell2; the new items (first: the one on cell2), or an empty list.
    CellItemList TryMerge(Cell* cell1, Cell* cell2);

    // --- collaborators the cells and attributes use ---
    Platform::Scheduler& GetScheduler() const { return _scheduler; }
    Platform::ILog& GetLog() const { return _log; }

  private:
    struct MergeCounts
    {
        int32_t Fives = 0;
        int32_t Threes = 0;
        int32_t Produced = 0;
        int32_t Consumed = 0;
        int32_t Leftover = 0;
    };

    void Cell_Occupied(Cell* cell);
    // Marks the free-cell list stale and tells the listeners (unless held); cell is null for a
    // change made in place.
    void RaiseChanged(Cell* cell);
    const std::vector<Cell*>& GetFreeCells();
    bool IsFree(const Cell& cell) const;

    // Merging (GridMerge.cpp).
    int32_t GetLevelsCount(ItemId id) const;
    bool HasWorkshopFor(ItemId id) const;
    // At most four cells, in the order left, right, down, up.
    size_t GetNeighboursForCell(const Cell& cell, Cell* (&neighbours)[4]) const;
    // The cell's item as the current search sees it (read once per search).
    const Cell::MergeProbe& Probe(const Cell& cell) const;
    std::vector<Cell*> BuildMergeGroup(Cell* source, Cell* target) const;
    static MergeCounts CountMerge(ItemId id, int32_t groupSize);
    CellItemList LevelUpMerge(Cell* target, std::vector<Cell*> group, const MergeCounts& counts);
    CellItemList SeedMerge(Cell* target, const std::vector<Cell*>& group, const MergeCounts& counts);
    CellItemList StarMerge(Cell* target, const std::vector<Cell*>& group, const MergeCounts& counts);
    CellItemPtr LevelUpCellItem(const CellItemPtr& item, Cell* cell);
    void SendOpenedChestsMessage(ItemId id);

    const Config::IConfig& _config;
    const Config::IChestsConfig& _chestsConfig;
    const Config::IAsteroidsConfig& _asteroidsConfig;
    CellItemFactory* _cellItemsFactory;
    IGameMessages& _gameMessages;
    const Platform::ILocalisation& _localisation;
    Platform::Scheduler& _scheduler;
    Platform::ILog& _log;
    Platform::IRandom& _random;

    Platform::Event<> _stateChanged;
    Platform::Event<Cell*> _cellChanged;
    int32_t _holds = 0;
    bool _changedWhileHeld = false;
    Platform::Event<Cell*> _cellOccupied;
    Platform::Event<CellItemPtr, Cell*, Cell*> _itemProduced;
    Platform::Event<CellItemPtr> _cellItemSet;
    Platform::Event<CellItemPtr> _cellItemRemovedFromGrid;
    Platform::Event<> _initialized;
    Platform::Event<> _deinitialized;
    Platform::Event<CellItemList> _itemsProducedByMerge;

    std::vector<std::unique_ptr<Cell>> _cells;
    std::unordered_map<Platform::CellPosition, size_t> _cellIndex;
    std::vector<Platform::Connection> _cellSubscriptions;
    std::unordered_map<ItemId, Platform::Vector3> _characterPositions;
    bool _isFreeCellsDirty = true;
    std::vector<Cell*> _freeCellsCash;
    // The positions of the cached free cells, side by side, for the nearest-cell search.
    std::vector<Platform::CellPosition> _freeCellPositions;
    // Numbers the group searches, so each cell's probe is read once per search.
    mutable uint64_t _searchEpoch = 0;
};

} // namespace Hearthly::Merge
