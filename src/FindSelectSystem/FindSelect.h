#pragma once

#include "FindSelectSystem/IFindSelect.h"
#include "TutorialSelection/TutorialSelectonPool.h"

#include <vector>

namespace Hearthly::Merge
{

namespace Config
{
class IMergeChainConfig;
}

class Cell;
class Grid;
class ITasksSystem;

// Places find markers for a task and tells the info panel and the camera what to show. Markers are
// cleared on every board change.
class FindSelect : public IFindSelect
{
public:
    FindSelect(Grid& grid, ITasksSystem* tasksSystem, TutorialSelectonPool& selectionPool,
               Config::IMergeChainConfig& mergeChainConfig);
    ~FindSelect() override;
    FindSelect(const FindSelect&) = delete;
    FindSelect& operator=(const FindSelect&) = delete;

    void SelectItems(const Config::TaskConfig& record) override;
    void Clear() override;
    Platform::Event<ItemId, int32_t>& ItemsSelected() override { return _itemsSelected; }
    Platform::Event<ItemId>& FindSelectRequestSent() override { return _findSelectRequestSent; }

    // The markers on the board, in placing order, and the cells they mark.
    const std::vector<TutorialSelecton*>& SpawnedSelections() const { return _spawnedSelections; }
    const std::vector<const Cell*>& MarkedCells() const { return _markedCells; }
    bool HasMarks() const override { return !_markedCells.empty(); }

private:
    void MarkChain(ItemId itemId, int32_t level);
    void MarkItems(ItemId itemId, int32_t level);
    void Mark(const Cell& cell);

    Grid& _grid;
    ITasksSystem* _tasksSystem;
    TutorialSelectonPool& _selectionPool;
    Config::IMergeChainConfig& _mergeChainConfig;
    Platform::Event<ItemId> _findSelectRequestSent;
    std::vector<TutorialSelecton*> _spawnedSelections;
    std::vector<const Cell*> _markedCells;
    Platform::Event<ItemId, int32_t> _itemsSelected;
    Platform::ScopedConnection _gridChanged;
};

} // namespace Hearthly::Merge
