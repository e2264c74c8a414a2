#pragma once

#include "UI/BaseRightPanelElement.h"

namespace Hearthly::Merge::Ui
{

// A removal task: the first item to remove, how many went, and the icon of the removal kind.
class RemoveRightPanelElement final : public BaseRightPanelElement
{
  public:
    using BaseRightPanelElement::BaseRightPanelElement;

  protected:
    void Fill(BaseTaskModel& task) override;
    // Its parts change only on the task's events.
    bool RefreshesEachFrame() const override { return false; }
};

} // namespace Hearthly::Merge::Ui
