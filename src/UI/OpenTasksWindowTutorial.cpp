/*
 * Puts an arrow on the find button of one named task's card when the tasks window opens.
 * TasksSystem_Opened sets or clears _armed, and Window_Opened acts only while it is set, so the
 * task must open before the window does.
 */
#include "UI/OpenTasksWindowTutorial.h"

#include "TaskModel/BaseTaskModel.h"
#include "TasksSystem/ITasksSystem.h"
#include "UI/TasksWindow.h"
#include "UI/UiStyle.h"
#include "UI/Widgets/Button.h"
#include "UI/Widgets/Label.h"

#include <utility>

namespace Hearthly::Merge::Ui
{

OpenTasksWindowTutorial::OpenTasksWindowTutorial(ITasksSystem& tasksSystem, TasksWindow& window, std::string taskName)
    : _tasksSystem(tasksSystem), _window(window), _taskName(std::move(taskName))
{
}

// A second call returns early, which keeps each event subscribed once.
void OpenTasksWindowTutorial::Start()
{
    if (_subscriptions.Size() > 0)
    {
        return;
    }
    _subscriptions += _tasksSystem.Opened().Subscribe([this](BaseTaskModel* task) { TasksSystem_Opened(task); });
    _subscriptions += _window.Opened().Subscribe([this] { Window_Opened(); });
}

bool OpenTasksWindowTutorial::IsArrowShown() const
{
    const Widget* arrow = _window.FindByName(ArrowName);
    return arrow != nullptr && arrow->Visible;
}

void OpenTasksWindowTutorial::TasksSystem_Opened(BaseTaskModel* task)
{
    // A null task, an empty configured name or a different task disarms it.
    _armed = task != nullptr && !_taskName.empty() && task->Name() == _taskName;
    if (!_armed)
    {
        HideArrow();
    }
}

void OpenTasksWindowTutorial::Window_Opened()
{
    if (!_armed)
    {
        return;
    }
    // The window redraws its cards before it raises Opened.
    for (TaskWindowItem* item : _window.Elements())
    {
        if (item == nullptr || item->Task() == nullptr || item->Task()->Name() != _taskName)
        {
            continue;
        }
        Button& find = item->FindButton();
        // Reuses an arrow already on this button instead of adding a second.
        Widget* arrow = find.FindByName(ArrowName);
        if (arrow == nullptr)
        {
            auto& label = find.Add<Label>(ArrowName, std::string(UiStyle::ArrowDownGlyph));
            label.Place(Anchor::Center, {-100, 50}, {48, 40});
            label.FontSize = 34;
            label.Colour = UiStyle::Orange;
            arrow = &label;
        }
        arrow->Visible = true;
        // Assigning replaces the connection to the button of an earlier opening.
        _findPressed = Platform::ScopedConnection(find.Clicked.Subscribe([this] { HideArrow(); }));
        return;
    }
}

// Does nothing if the window holds no arrow. _armed stays as it is, so a later opening can show
// the arrow again.
void OpenTasksWindowTutorial::HideArrow()
{
    if (Widget* arrow = _window.FindByName(ArrowName))
    {
        arrow->Visible = false;
    }
}

} // namespace Hearthly::Merge::Ui
