#pragma once

#include "UI/BaseRightPanelElement.h"

namespace Hearthly::Merge::Ui
{

// The strip's card of the storage tutorial: the giver's portrait and the picture of the item to
// store; no progress and no task buttons (the tutorial leads the way). At most one is shown.
class StorageTutorialRightPanelElement final : public BaseRightPanelElement
{
  public:
    using BaseRightPanelElement::BaseRightPanelElement;

    void Show(BaseTaskModel& task) override;

  protected:
    void Fill(BaseTaskModel& task) override;
    bool RefreshesEachFrame() const override { return false; }
};

} // namespace Hearthly::Merge::Ui
