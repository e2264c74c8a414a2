/*
 * Shows a single task card in a controlled panel and passes its execute press on to the tasks
 * system. Init fills the card, Refresh updates it while the panel is up, and Forget swaps it for
 * an empty one.
 */
#include "UI/TaskInfoPanel.h"

#include "TasksSystem/ITasksSystem.h"
#include "UI/StoreHouseUI.h"

namespace Hearthly::Merge::Ui
{

TaskInfoPanel::TaskInfoPanel(Platform::Tweener& tweener, UiController& uiController, ISelectionManager& selection,
                             TaskWindowItem::Services item)
    : ControlledPanel(PanelName, tweener, uiController, selection, PanelHeight), _itemServices(item)
{
    SetOffsets({8, -PanelHeight}, {-8, 0});
    ShownY = -StoreHouseUI::BarHeight;
    AddItem();
}

TaskInfoPanel::~TaskInfoPanel() = default;

void TaskInfoPanel::AddItem()
{
    _subscriptions.Clear();
    _item = &Add<TaskWindowItem>(0, _itemServices, ItemPrefix);
    _item->Place(Anchor::Top, {0, 12}, {440, TaskWindowItem::Height});
    _subscriptions += _item->Executed.Subscribe(
        [this](BaseTaskModel* task)
        {
            // The panel is told to hide before the task executes, and hides even when the card
            // passes no task.
            Hide();
            if (task != nullptr)
            {
                _itemServices.TasksSystem.Execute(*task);
            }
        });
}

void TaskInfoPanel::Init(BaseTaskModel& task)
{
    _item->Init(task);
}

void TaskInfoPanel::Refresh()
{
    if (!IsHidden())
    {
        _item->Refresh();
    }
}

void TaskInfoPanel::Forget()
{
    Hide();
    // A fresh card holds no model.
    _subscriptions.Clear();
    // AddItem must follow at once, since Init, Refresh and Task() use _item without a null check.
    RemoveChild(*_item);
    AddItem();
}

} // namespace Hearthly::Merge::Ui
