#pragma once

#include "GameController/ITutorialGate.h"
#include "Platform/Event.h"
#include "TasksSystem/ITaskTutorial.h"
#include "UI/IPanelTutorialGate.h"

#include <memory>
#include <vector>

namespace Hearthly::Merge
{

namespace Config
{
class IConfig;
}

class BaseTaskModel;
class Grid;
class ICellItem;
class ISelectionManager;

// The active tutorial task and, for every board item, whether it takes part in the current step.
// Items outside the step are drawn transparent and ignore the pointer. Recomputed on every board
// change and whenever the step changes; Changed is raised when the step changes or the hidden items
// do (a board change that hides and shows nothing new is the board's own news).
class Tutorial : public ITutorialGate, public Ui::IPanelTutorialGate, public ITaskTutorial
{
public:
    Tutorial(Grid& grid, ISelectionManager* selectionManager, const Config::IConfig& config);
    ~Tutorial() override;
    Tutorial(const Tutorial&) = delete;
    Tutorial& operator=(const Tutorial&) = delete;

    // ITaskTutorial: sets or clears (nullptr) the active tutorial task, then recomputes the active items.
    void SetActiveTutorialTask(BaseTaskModel* model) override;
    BaseTaskModel* CurrentTutorialTaskModel() const override { return _currentTutorialTask; }
    // Items the current step hides, in board order.
    const std::vector<std::shared_ptr<ICellItem>>& InvisibleCellItems() const { return _invisibleCellItems; }
    void UpdateVisibility();
    void ProcessPointerDrag() {}

    // ITutorialGate
    bool ProcessPointerDown(const ICellItem& cellItem) override { return IsElementActiveInTutorialStep(cellItem); }
    bool ProcessPointerUp(const ICellItem& cellItem) override { return IsElementActiveInTutorialStep(cellItem); }
    const Step* CurrentTutorialTask() const override;
    bool IsActive() const override { return _currentTutorialTask != nullptr; }
    bool IsElementActiveInTutorialStep(const ICellItem& cellItem) const override;
    Platform::Event<>& Changed() override { return _changed; }

    // IPanelTutorialGate
    bool DontShowPanelFor(ItemId itemId, int32_t level) const override;

private:
    // A board change: the hidden items again, and Changed when they differ.
    void Grid_StateChanged();
    void Recompute();
    bool MustBeVisible(const ICellItem& item, int32_t freeCells, bool roomLacking) const;
    int32_t RoomNeeded(bool& applies) const;

    Platform::Event<> _changed;
    BaseTaskModel* _currentTutorialTask = nullptr;
    Grid& _grid;
    ISelectionManager* _selectionManager;
    const Config::IConfig& _config;
    std::vector<std::shared_ptr<ICellItem>> _invisibleCellItems;
    // The same items by address, sorted, for the per-item question; and the last list's, to tell
    // whether a recomputation changed anything.
    std::vector<const ICellItem*> _invisibleSorted;
    std::vector<const ICellItem*> _previousSorted;
    Step _step;
    Platform::ScopedConnection _gridChanged;
};

} // namespace Hearthly::Merge
