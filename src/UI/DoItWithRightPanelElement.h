#pragma once

#include "UI/BaseRightPanelElement.h"

namespace Hearthly::Merge::Ui
{

// A produce-with task: the source, an arrow and the result with how many it produced.
class DoItWithRightPanelElement final : public BaseRightPanelElement
{
  public:
    using BaseRightPanelElement::BaseRightPanelElement;

  protected:
    void Fill(BaseTaskModel& task) override;
};

} // namespace Hearthly::Merge::Ui
