#pragma once

#include "Platform/Event.h"
#include "UI/BaseRightPanelElement.h"
#include "UI/TaskPotSpeedup.h"

namespace Hearthly::Merge::Ui
{

// A produce-with task: the source, an arrow and the result with how many it produced. With the pot
// as its source and the first pot cooking, the pot's remaining time and a speed-up for gems.
class DoItWithRightPanelElement final : public BaseRightPanelElement
{
  public:
    DoItWithRightPanelElement(Services services, TaskPotSpeedup::Services pot);

    void Refresh() override;
    // Ends the first pot's cooking now, for the price shown (the cook panel's rule).
    void SpeedupButtonClicked();

    Platform::Event<> SpeedupApplied;

  protected:
    void Fill(BaseTaskModel& task) override;

  private:
    TaskPotSpeedup _pot;
    Platform::Subscriptions _speedup;
};

} // namespace Hearthly::Merge::Ui
