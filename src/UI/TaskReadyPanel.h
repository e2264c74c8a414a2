#pragma once

#include "UI/TaskPanel.h"

#include <cstddef>
#include <string>

namespace Hearthly::Merge::Ui
{

class Label;
class TaskProgress;

// Offers to complete a task that has just become ready: the giver, the task's first two lines, what
// it needs with the player's counts, and an execute button. It goes down when the execution starts
// or the task stops being ready.
class TaskReadyPanel final : public TaskPanel
{
  public:
    static constexpr const char* PanelName = "panel.taskready";
    static constexpr const char* ExecuteName = "taskready.execute";
    static constexpr size_t Slots = 3;
    static constexpr int64_t WaitMs = 500;

    TaskReadyPanel(Platform::Tweener& tweener, UiController& uiController, ISelectionManager& selection,
                   ITasksSystem& tasksSystem, const TaskProgress& progress, const ISpritesConfig& sprites,
                   const Platform::ILocalisation& texts, Platform::Scheduler& loop);
    ~TaskReadyPanel() override;

    void Start() override;
    // Every frame: down when its task can no longer be executed.
    void Refresh();
    void ExecuteButtonClicked();
    void Forget() override;

    // An achievement's required level ("" for other tasks).
    const std::string& RequiredLevelText() const;
    bool IsArrowShown() const;
    const std::string& Line1Text() const;

  private:
    Platform::Task<void> ShowAfterWait(BaseTaskModel* task);

    const TaskProgress& _progress;
    Label* _line1;
    Label* _line2;
    Label* _arrow;
    Label* _requiredLevel;
    Platform::Subscriptions _taskEvents;
    Platform::ScopedConnection _executionStarted;
};

} // namespace Hearthly::Merge::Ui
