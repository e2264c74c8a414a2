/*
 * Shows an arrow widget, which it holds by reference, when an opened task's name equals the
 * configured one and hides it on other openings, once Start has subscribed.
 */
#include "UI/RightPanelBuildingProgress.h"

#include "TaskModel/BaseTaskModel.h"
#include "TasksSystem/ITasksSystem.h"
#include "UI/Widgets/Widget.h"

#include <utility>

namespace Hearthly::Merge::Ui
{

RightPanelBuildingProgress::RightPanelBuildingProgress(ITasksSystem& tasksSystem, Widget& arrow, std::string taskName)
    : _tasksSystem(tasksSystem), _arrow(arrow), _taskName(std::move(taskName))
{
    _arrow.Visible = false;
}

RightPanelBuildingProgress::~RightPanelBuildingProgress() = default;

void RightPanelBuildingProgress::Start()
{
    // A second Start must not subscribe again, or the handler would run twice for each opened
    // task.
    if (_subscriptions.Size() > 0)
    {
        return;
    }
    _subscriptions += _tasksSystem.Opened().Subscribe([this](BaseTaskModel* task) { TasksSystem_Opened(task); });
}

bool RightPanelBuildingProgress::IsArrowShown() const
{
    return _arrow.Visible;
}

void RightPanelBuildingProgress::TasksSystem_Opened(BaseTaskModel* task)
{
    // The null test has to come before Name() is read.
    _arrow.Visible = task != nullptr && !_taskName.empty() && task->Name() == _taskName;
}

} // namespace Hearthly::Merge::Ui
