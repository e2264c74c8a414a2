#pragma once

#include "FindSelectSystem/IFindSelect.h"
#include "TutorialSelection/TutorialSelectionPool.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Hearthly::Platform
{
class Scheduler;
}

namespace Hearthly::Merge
{

namespace Config
{
class IMergeChainConfig;
}

class Cell;
class Grid;
class ICellItem;
class ITasksSystem;

// Places find markers for a task and tells the info panel and the camera what to show. A marker
// stays while its cell holds what it marked (other changes of the board leave it), and all go after
// a few seconds when a run loop is given.
class FindSelect : public IFindSelect
{
public:
    // The markers show this long.
    static constexpr int64_t MarkersMs = 2500;

    FindSelect(Grid& grid, ITasksSystem* tasksSystem, TutorialSelectionPool& selectionPool,
               Config::IMergeChainConfig& mergeChainConfig, Platform::Scheduler* loop = nullptr);
    ~FindSelect() override;
    FindSelect(const FindSelect&) = delete;
    FindSelect& operator=(const FindSelect&) = delete;

    void SelectItems(const Config::TaskConfig& record) override;
    void Clear() override;
    Platform::Event<ItemId, int32_t>& ItemsSelected() override { return _itemsSelected; }
    Platform::Event<ItemId>& FindSelectRequestSent() override { return _findSelectRequestSent; }

    // The markers on the board, in placing order, and the cells they mark.
    const std::vector<TutorialSelection*>& SpawnedSelections() const { return _spawnedSelections; }
    const std::vector<const Cell*>& MarkedCells() const override { return _markedCells; }
    bool HasMarks() const override { return !_markedCells.empty(); }

private:
    void MarkChain(ItemId itemId, int32_t level);
    void MarkItems(ItemId itemId, int32_t level);
    void Mark(const Cell& cell, const std::shared_ptr<ICellItem>& item);
    // The board changed: markers whose cell no longer holds what they marked go.
    void DropStale();
    void CancelTimer();

    Grid& _grid;
    ITasksSystem* _tasksSystem;
    TutorialSelectionPool& _selectionPool;
    Config::IMergeChainConfig& _mergeChainConfig;
    Platform::Event<ItemId> _findSelectRequestSent;
    std::vector<TutorialSelection*> _spawnedSelections;
    std::vector<const Cell*> _markedCells;
    std::vector<std::shared_ptr<ICellItem>> _markedItems;
    Platform::Scheduler* _loop;
    uint64_t _timer = 0;
    Platform::Event<ItemId, int32_t> _itemsSelected;
    Platform::ScopedConnection _gridChanged;
};

} // namespace Hearthly::Merge
