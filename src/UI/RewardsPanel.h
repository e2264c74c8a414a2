#pragma once

#include "Config/TaskResource.h"
#include "Core/ItemId.h"
#include "UI/TaskPanel.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace Hearthly::Merge
{
class IFeedingSystem;
} // namespace Hearthly::Merge

namespace Hearthly::Merge::Ui
{

class Label;

// Slides up when a task with rewards is executed (after its handed-in items had time to fly): the
// task completed (or the level reached for an achievement), one picture per reward and the take
// button, which asks the tasks system for the rewards; it goes down when they are taken.
class RewardsPanel final : public TaskPanel
{
  public:
    static constexpr const char* PanelName = "panel.rewards";
    static constexpr const char* TakeName = "rewards.take";
    static constexpr size_t RewardSlots = 4;
    // Waits before the panel comes up: longer when items were handed in.
    static constexpr int64_t AfterHandInMs = 1333;
    static constexpr int64_t AfterExecutionMs = 333;

    RewardsPanel(Platform::Tweener& tweener, UiController& uiController, ISelectionManager& selection,
                 ITasksSystem& tasksSystem, const ISpritesConfig& sprites, const Platform::ILocalisation& texts,
                 Platform::Scheduler& loop);
    ~RewardsPanel() override;

    void Start() override;
    // The feedings' rewards come up here too, by themselves once the dish is eaten.
    void AttachFeeding(IFeedingSystem& feeding);
    void Hide() override;
    void TakeRewardsButtonClicked();
    // Up for the rewards of a feeding (not a task's).
    bool IsForFeeding() const { return _forFeeding; }
    const std::string& CaptionText() const;
    std::vector<std::string> RewardSprites() const;

    // Raised when the panel goes down with its task's rewards still untaken.
    Platform::Event<BaseTaskModel*> ClosedUntaken;

  private:
    Platform::Task<void> ShowAfterWait(BaseTaskModel* task, int64_t waitMs);
    Platform::Task<void> ShowFeedingAfterWait(ItemId characterId, int64_t waitMs);
    void ShowRewards(const std::vector<Config::TaskResource>& rewards);

    Label* _caption;
    IFeedingSystem* _feeding = nullptr;
    bool _forFeeding = false;
    // The character just fed: its rewards come up when the dishes have flown to it.
    std::optional<ItemId> _fedCharacter;
    Platform::Subscriptions _feedingEvents;
    Platform::Subscriptions _taskEvents;
};

} // namespace Hearthly::Merge::Ui
