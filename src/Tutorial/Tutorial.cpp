/*
 * Decides which board items are hidden while a tutorial task is active, and tells callers when
 * that changes. Setting a task or changing the board leads to Recompute, which tests each item
 * with MustBeVisible and rebuilds the hidden list. A second list holds the same items as sorted
 * addresses, for quick lookup and for comparing one pass with the next. Nothing is hidden when the
 * board lacks the room the step needs.
 */
#include "Tutorial/Tutorial.h"

#include "Config/ConfigLookups.h"
#include "Config/DoItWithTaskConfig.h"
#include "Config/IConfig.h"
#include "Core/ItemIdHelpers.h"
#include "Core/ItemLevelMatch.h"
#include "GameModel/Cell.h"
#include "GameModel/CellHelper.h"
#include "GameModel/Grid.h"
#include "GameModel/ICellItem.h"
#include "TaskModel/BaseTaskModel.h"

#include <algorithm>

namespace Hearthly::Merge
{

Tutorial::Tutorial(Grid& grid, ISelectionManager* selectionManager, const Config::IConfig& config)
    : _grid(grid), _selectionManager(selectionManager), _config(config)
{
    _gridChanged = _grid.StateChanged().Subscribe([this] { Grid_StateChanged(); });
}

Tutorial::~Tutorial() = default;

void Tutorial::SetActiveTutorialTask(BaseTaskModel* model)
{
    _currentTutorialTask = model;
    // The old step is reset first, so a null task or one without a config leaves no elements
    // behind.
    _step = Step{};
    if (model != nullptr && model->HasConfig())
    {
        const auto& section = model->TaskConfig().Tutorial;
        for (const auto& element : section.TutorialElements)
        {
            _step.TutorialElements.push_back(Element{element.ItemId, element.Level});
        }
        _step.DontSendToStorage = section.DontSendToStorage;
    }
    UpdateVisibility();
}

const ITutorialGate::Step* Tutorial::CurrentTutorialTask() const
{
    // Points at a member that the next SetActiveTutorialTask overwrites, so callers should not
    // keep it.
    return _currentTutorialTask != nullptr ? &_step : nullptr;
}

bool Tutorial::IsElementActiveInTutorialStep(const ICellItem& cellItem) const
{
    // The search needs the address order that Recompute leaves behind. With an empty list every
    // item is active.
    return !std::binary_search(_invisibleSorted.begin(), _invisibleSorted.end(), &cellItem);
}

// Counts the cells the current step will fill. applies tells whether the number means anything:
// false comes with 0 and puts no demand on the board. An executed task needs room for its rewards,
// so counts of 2 and 1 give 3.
int32_t Tutorial::RoomNeeded(bool& applies) const
{
    applies = false;
    if (_currentTutorialTask == nullptr)
    {
        return 0;
    }
    const auto& record = _currentTutorialTask->TaskConfig();
    if (_currentTutorialTask->IsExecuted())
    {
        applies = true;
        int32_t sum = 0;
        for (const auto& reward : record.Rewards)
        {
            sum += reward.Count;
        }
        return sum;
    }
    const auto* doItWith = dynamic_cast<const Config::DoItWithTaskConfig*>(&record);
    if (doItWith == nullptr)
    {
        return 0;
    }
    applies = true;
    const ItemId source = doItWith->FromResource;
    if (!ItemIdHelpers::IsObstacle(source) && !ItemIdHelpers::IsWorkshop(source))
    {
        return 1;
    }
    // Sums the output of all steps, not just the next one: steps of 2 and 3 need 5 cells, so 4
    // free cells count as lacking room.
    if (const auto* workshop = Config::ConfigLookups::FindWorkshop(_config, source))
    {
        int32_t sum = 0;
        for (const auto& step : workshop->ProductionSteps)
        {
            sum += step.ResourcesCount;
        }
        return sum;
    }
    if (const auto* obstacle = Config::ConfigLookups::FindObstacle(_config, source))
    {
        int32_t sum = 0;
        for (const auto& step : obstacle->Steps)
        {
            for (const auto& drop : step.DropResources)
            {
                sum += drop.Count;
            }
        }
        return sum;
    }
    return 1;
}

// The tests run from general to specific, and the first that applies keeps the item visible. An
// item is hidden only if there is room, the step lists elements, and none of them matches its id
// and level.
bool Tutorial::MustBeVisible(const ICellItem& item, int32_t freeCells, bool roomLacking) const
{
    if (_currentTutorialTask == nullptr || _currentTutorialTask->TaskConfig().Tutorial.DontHideItems)
    {
        return true;
    }
    if (roomLacking || freeCells == 0)
    {
        return true;
    }
    const auto& elements = _currentTutorialTask->TaskConfig().Tutorial.TutorialElements;
    if (elements.empty() || item.Id() == ItemId::LockedCellMarker)
    {
        return true;
    }
    const int32_t level = CellHelper::GetLevel(item);
    return std::any_of(elements.begin(), elements.end(), [&](const Config::ItemElement& element) {
        return ItemLevelMatch::Matches(item.Id(), level, element.ItemId, element.Level);
    });
}

void Tutorial::UpdateVisibility()
{
    Recompute();
    // Raised even if the hidden items are the same, because the step itself may have changed.
    _changed.Raise();
}

void Tutorial::Grid_StateChanged()
{
    if (_currentTutorialTask == nullptr && _invisibleCellItems.empty())
    {
        return; // no step hides anything
    }
    // Keeps the old list for the comparison and reuses both buffers. As both are sorted by
    // address, items that merely trade cells give equal lists and raise nothing.
    _previousSorted.swap(_invisibleSorted);
    Recompute();
    if (_previousSorted != _invisibleSorted)
    {
        _changed.Raise();
    }
}

void Tutorial::Recompute()
{
    _invisibleCellItems.clear();
    _invisibleSorted.clear();
    if (_currentTutorialTask != nullptr && _currentTutorialTask->HasConfig())
    {
        // Free cells and needed room are worked out once per pass, so every item is judged by the
        // same numbers.
        const int32_t freeCells = _grid.FreeCellsCount();
        bool applies = false;
        const int32_t room = RoomNeeded(applies);
        const bool roomLacking = applies && freeCells < room;
        for (const auto& cell : _grid.Cells())
        {
            const auto& item = cell->CellItem();
            if (item != nullptr && !MustBeVisible(*item, freeCells, roomLacking))
            {
                _invisibleCellItems.push_back(item);
                _invisibleSorted.push_back(item.get());
            }
        }
    }
    std::sort(_invisibleSorted.begin(), _invisibleSorted.end());
}

// An element that matches and has its own flag hides the panel at once; otherwise the search goes
// on, since a later element may match too. The section's general flag covers only items that match
// no element.
bool Tutorial::DontShowPanelFor(ItemId itemId, int32_t level) const
{
    if (_currentTutorialTask == nullptr || !_currentTutorialTask->HasConfig())
    {
        return false;
    }
    const auto& section = _currentTutorialTask->TaskConfig().Tutorial;
    bool isElement = false;
    for (const auto& element : section.TutorialElements)
    {
        if (ItemLevelMatch::Matches(itemId, level, element.ItemId, element.Level))
        {
            isElement = true;
            if (element.DontShowPanel)
            {
                return true;
            }
        }
    }
    return !isElement && section.DontShowPanelForAllElements;
}

} // namespace Hearthly::Merge
