#pragma once

#include "Platform/Event.h"

#include <string>

namespace Hearthly::Merge
{
class BaseTaskModel;
class ITasksSystem;
} // namespace Hearthly::Merge

namespace Hearthly::Merge::Ui
{

class TasksWindow;

// Once the configured task opens, every opening of the tasks window puts an arrow on that task's
// find button, until the button is pressed; another task opening ends it.
class OpenTasksWindowTutorial
{
  public:
    static constexpr const char* ArrowName = "taskswindow.tutorialarrow";

    // An empty task name never shows the arrow.
    OpenTasksWindowTutorial(ITasksSystem& tasksSystem, TasksWindow& window, std::string taskName);

    void Start();
    bool IsArmed() const { return _armed; }
    bool IsArrowShown() const;

  private:
    void TasksSystem_Opened(BaseTaskModel* task);
    void Window_Opened();
    void HideArrow();

    ITasksSystem& _tasksSystem;
    TasksWindow& _window;
    std::string _taskName;
    bool _armed = false;
    Platform::Subscriptions _subscriptions;
    // The card's button goes with each redraw of the window: the connection is weak.
    Platform::ScopedConnection _findPressed;
};

} // namespace Hearthly::Merge::Ui
