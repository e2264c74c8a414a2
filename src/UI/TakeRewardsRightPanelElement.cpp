/*
 * Shows a finished task's rewards on a card and starts their payment when the take button is
 * pressed. Show must come first, as it sets the task that ButtonGetClicked pays out; the payment
 * itself runs as a coroutine in the scope passed in.
 */
#include "UI/TakeRewardsRightPanelElement.h"

#include "GameController/ISpritesConfig.h"
#include "TaskModel/BaseTaskModel.h"
#include "TasksSystem/ITasksSystem.h"
#include "UI/RightPanelSlot.h"
#include "UI/Widgets/Button.h"

#include <algorithm>

namespace Hearthly::Merge::Ui
{

TakeRewardsRightPanelElement::TakeRewardsRightPanelElement(ITasksSystem& tasksSystem, const ISpritesConfig& sprites,
                                                           const Platform::ILocalisation& texts,
                                                           Platform::AsyncScope& scope)
    : RightPanelCardView("tasks.card", sprites, texts), _tasksSystem(tasksSystem), _scope(scope)
{
    _subscriptions += TakeButton().Clicked.Subscribe([this] { ButtonGetClicked(); });
    // The task argument is ignored: rewards taken for any task disable this button until Show sets
    // it again.
    _subscriptions += _tasksSystem.RewardsTaken().Subscribe([this](BaseTaskModel*) { TakeButton().Enabled = false; });
}

void TakeRewardsRightPanelElement::Show(BaseTaskModel& task)
{
    // Only a pointer is kept, so the task must outlive its use by this card and by a payment under
    // way.
    _task = &task;
    SetPortrait(std::string());
    const auto& rewards = task.TaskConfig().Rewards;
    for (size_t i = 0; i < SlotCount; ++i)
    {
        if (i < rewards.size())
        {
            Slot(i).Init(rewards[i].ItemId, rewards[i].Level, rewards[i].Count, false);
        }
        else
        {
            Slot(i).SetVisible(false);
        }
    }
    ArrangeSlots(false);
    TakeButton().Enabled = !task.IsRewardsTaken();
    ShowPart(Part::Take);
}

void TakeRewardsRightPanelElement::ButtonGetClicked()
{
    // The tasks system refuses a second payment itself; the button only keeps a second press quiet.
    if (_task == nullptr || !TakeButton().Enabled)
    {
        return;
    }
    // The lambda captures nothing and takes its references as parameters. Parameters are kept in
    // the coroutine's frame, while captures would die with the temporary lambda at the end of this
    // statement.
    _scope.Spawn(
        [](ITasksSystem& tasks, BaseTaskModel& task) -> Platform::Task<void> { co_await tasks.TakeRewards(task); }(
            _tasksSystem, *_task));
}

} // namespace Hearthly::Merge::Ui
