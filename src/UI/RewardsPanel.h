#pragma once

#include "Platform/AsyncScope.h"
#include "UI/ControlledPanel.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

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

// Slides up when a task with rewards is executed (after its handed-in items had time to fly): the
// task completed (or the level reached for an achievement), one picture per reward and the take
// button, which asks the tasks system for the rewards; it goes down when they are taken.
class RewardsPanel final : public ControlledPanel
{
  public:
    static constexpr const char* PanelName = "panel.rewards";
    static constexpr const char* TakeName = "rewards.take";
    static constexpr float PanelHeight = 260;
    static constexpr size_t RewardSlots = 4;
    // Waits before the panel comes up: longer when items were handed in.
    static constexpr int64_t AfterHandInMs = 1333;
    static constexpr int64_t AfterExecutionMs = 333;

    RewardsPanel(Platform::Tweener& tweener, UiController& uiController, ISelectionManager& selection,
                 ITasksSystem& tasksSystem, const ISpritesConfig& sprites, const Platform::ILocalisation& texts,
                 Platform::Scheduler& loop);
    ~RewardsPanel() override;

    void Start() override;
    void Hide() override;
    void TakeRewardsButtonClicked();
    // The tasks system lets its models go: the panel forgets its task and goes down.
    void Forget();

    BaseTaskModel* Task() const { return _task; }
    const std::string& CaptionText() const;
    std::vector<std::string> RewardSprites() const;

    // Raised when the panel goes down with its task's rewards still untaken.
    Platform::Event<BaseTaskModel*> ClosedUntaken;

  private:
    Platform::Task<void> ShowAfterWait(BaseTaskModel* task, int64_t waitMs);

    ITasksSystem& _tasksSystem;
    const ISpritesConfig& _sprites;
    const Platform::ILocalisation& _texts;
    Platform::Scheduler& _loop;
    Image* _portrait;
    Label* _caption;
    std::array<RightPanelSlot*, RewardSlots> _slots{};
    Button* _take;
    BaseTaskModel* _task = nullptr;
    Platform::Subscriptions _taskEvents;
    Platform::AsyncScope _scope;
};

} // namespace Hearthly::Merge::Ui
