#pragma once

#include "Platform/AsyncScope.h"
#include "UI/ControlledPanel.h"

#include <array>
#include <cstddef>
#include <string>

namespace Hearthly::Platform
{
class ILocalisation;
class Scheduler;
} // namespace Hearthly::Platform

namespace Hearthly::Merge
{
class BaseTaskModel;
class ISpritesConfig;
class ITasksSystem;
} // namespace Hearthly::Merge

namespace Hearthly::Merge::Ui
{

class Button;
class Image;
class Label;
class RightPanelSlot;
class TaskProgress;

// Offers to complete a task that has just become ready: the giver, the task's first two lines, what
// it needs with the player's counts, and an execute button. It goes down when the execution starts
// or the task stops being ready.
class TaskReadyPanel final : public ControlledPanel
{
  public:
    static constexpr const char* PanelName = "panel.taskready";
    static constexpr const char* ExecuteName = "taskready.execute";
    static constexpr float PanelHeight = 260;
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
    // The tasks system lets its models go: the panel forgets its task and goes down.
    void Forget();

    BaseTaskModel* Task() const { return _task; }
    // An achievement's required level ("" for other tasks).
    const std::string& RequiredLevelText() const;
    bool IsArrowShown() const;
    const std::string& Line1Text() const;

  protected:
    // Not about a board item: a tap on the board that replaces it keeps its selection.
    bool ClearsSelectionOnHide() const override { return false; }

  private:
    Platform::Task<void> ShowAfterWait(BaseTaskModel* task);

    ITasksSystem& _tasksSystem;
    const TaskProgress& _progress;
    const ISpritesConfig& _sprites;
    const Platform::ILocalisation& _texts;
    Platform::Scheduler& _loop;
    Image* _portrait;
    Label* _line1;
    Label* _line2;
    Label* _arrow;
    Label* _requiredLevel;
    std::array<RightPanelSlot*, Slots> _slots{};
    Button* _execute;
    BaseTaskModel* _task = nullptr;
    Platform::Subscriptions _taskEvents;
    Platform::ScopedConnection _executionStarted;
    Platform::AsyncScope _scope;
};

} // namespace Hearthly::Merge::Ui
