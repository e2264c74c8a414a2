/*
 * Ties a card to one task at a time and picks which of the find, complete and done parts it shows.
 * Show binds the task, has the derived class fill the card and subscribes to the task's events;
 * Refresh then repeats the fill and, where the kind allows it, the choice of part. DeInit undoes
 * the binding. The task is held by raw pointer, so it must stay alive until DeInit or the next
 * Show.
 */
#include "UI/BaseRightPanelElement.h"

#include "FindSelectSystem/IFindSelect.h"
#include "UI/FindRecipes.h"
#include "UI/TaskItemInfo.h"
#include "GameController/ISpritesConfig.h"
#include "TaskModel/BaseTaskModel.h"
#include "TasksSystem/ITasksSystem.h"
#include "UI/RightPanelSlot.h"
#include "UI/UiController.h"
#include "UI/Widgets/Button.h"

namespace Hearthly::Merge::Ui
{

BaseRightPanelElement::BaseRightPanelElement(Services services)
    : RightPanelCardView("tasks.card", services.Sprites, services.Texts), _s(services)
{
    // The buttons are wired once for the card's lifetime, apart from the task's events; their
    // handlers look up the current task when pressed.
    _buttons += FindButton().Clicked.Subscribe([this] { ButtonFindClicked(); });
    _buttons += CompleteButton().Clicked.Subscribe([this] { ButtonExecuteClicked(); });
    _buttons += InfoButton().Clicked.Subscribe(
        [this]
        {
            if (const RightPanelSlot* slot = InfoSlot(); slot != nullptr)
            {
                TaskItemInfo::Open(_s.Ui, slot->Id(), slot->Level());
            }
        });
}

BaseRightPanelElement::~BaseRightPanelElement() = default;

void BaseRightPanelElement::Show(BaseTaskModel& task)
{
    // Drops the previous task's subscriptions first, or its events would go on switching this
    // card's parts.
    DeInit();
    _tm = &task;
    SetPortrait(_s.Sprites.GetCharacterSprite(task.TaskConfig().CharacterId));
    // Hidden before Fill, so slots used by the last task do not linger.
    for (size_t i = 0; i < SlotCount; ++i)
    {
        Slot(i).SetVisible(false);
    }
    Fill(task);
    RefreshInfoButton();
    _taskEvents += task.Executed.Subscribe([this](BaseTaskModel*) { ShowPart(Part::Done); });
    _taskEvents += task.BecameReadyToExecute.Subscribe(
        [this](BaseTaskModel*)
        { ShowPart(_tm != nullptr && _tm->TaskConfig().AutoComplete ? Part::Done : Part::Complete); });
    // Handed in (an upgrade that is being built) counts as done on the card.
    if (task.IsDone() || task.IsExecuted() || task.IsExecuting())
    {
        ShowPart(Part::Done);
    }
    else if (!_s.TasksSystem.CanBeExecuted(task) || task.TaskConfig().AutoComplete)
    {
        ShowPart(Part::Find);
    }
    else
    {
        ShowPart(Part::Complete);
    }
}

void BaseRightPanelElement::Refresh()
{
    if (_tm == nullptr)
    {
        return;
    }
    Fill(*_tm);
    RefreshInfoButton();
    if (RefreshesEachFrame())
    {
        UpdateParts();
    }
}

// Needs a bound task; Refresh tests for one before calling.
void BaseRightPanelElement::UpdateParts()
{
    if (_tm->IsDone() || _tm->IsExecuted() || _tm->IsExecuting())
    {
        ShowPart(Part::Done);
        return;
    }
    const bool ready = _s.TasksSystem.CanBeExecuted(*_tm) && !_tm->TaskConfig().AutoComplete;
    ShowPart(ready ? Part::Complete : Part::Find);
}

void BaseRightPanelElement::DeInit()
{
    _taskEvents.Clear();
    _tm = nullptr;
}

void BaseRightPanelElement::ButtonFindClicked()
{
    // If a recipe view opens, the press is used up; otherwise the task's items are selected on the
    // board, provided a find service was supplied.
    if (_tm == nullptr || FindRecipes::Open(_s.Ui, _tm->TaskConfig()))
    {
        return;
    }
    if (_s.FindSelect != nullptr)
    {
        _s.FindSelect->SelectItems(_tm->TaskConfig());
    }
}

void BaseRightPanelElement::ButtonExecuteClicked()
{
    // A stale press (the task no longer qualifies) is refused by the tasks system.
    if (_tm != nullptr)
    {
        _s.TasksSystem.Execute(*_tm);
    }
}

} // namespace Hearthly::Merge::Ui
