#pragma once

#include "Platform/AsyncScope.h"
#include "Platform/Event.h"
#include "UI/RightPanelCardView.h"

namespace Hearthly::Merge
{
class BaseTaskModel;
class ITasksSystem;
} // namespace Hearthly::Merge

namespace Hearthly::Merge::Ui
{

// An executed task whose rewards panel was closed without taking them: its rewards and a take
// button, which goes inactive once any rewards were taken.
class TakeRewardsRightPanelElement final : public RightPanelCardView
{
  public:
    // scope: the strip's, so that a payment under way outlives a redraw of the cards.
    TakeRewardsRightPanelElement(ITasksSystem& tasksSystem, const ISpritesConfig& sprites,
                                 const Platform::ILocalisation& texts, Platform::AsyncScope& scope);

    void Show(BaseTaskModel& task);
    void ButtonGetClicked();
    BaseTaskModel* Task() const { return _task; }

  private:
    ITasksSystem& _tasksSystem;
    BaseTaskModel* _task = nullptr;
    Platform::AsyncScope& _scope;
    Platform::Subscriptions _subscriptions;
};

} // namespace Hearthly::Merge::Ui
