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

class Widget;

// Points at the building progress on the task strip while the configured task is the last one
// opened: any other task opening hides the arrow again.
class RightPanelBuildingProgress
{
  public:
    // An empty task name never shows the arrow.
    RightPanelBuildingProgress(ITasksSystem& tasksSystem, Widget& arrow, std::string taskName);
    ~RightPanelBuildingProgress();
    RightPanelBuildingProgress(const RightPanelBuildingProgress&) = delete;
    RightPanelBuildingProgress& operator=(const RightPanelBuildingProgress&) = delete;

    void Start();
    bool IsArrowShown() const;

  private:
    void TasksSystem_Opened(BaseTaskModel* task);

    ITasksSystem& _tasksSystem;
    Widget& _arrow;
    std::string _taskName;
    Platform::Subscriptions _subscriptions;
};

} // namespace Hearthly::Merge::Ui
