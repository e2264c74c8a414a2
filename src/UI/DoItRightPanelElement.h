#pragma once

#include "UI/BaseRightPanelElement.h"

namespace Hearthly::Merge::Ui
{

// A create-and-collect task: the first item it asks for and how many were made since it opened.
class DoItRightPanelElement final : public BaseRightPanelElement
{
  public:
    using BaseRightPanelElement::BaseRightPanelElement;

  protected:
    void Fill(BaseTaskModel& task) override;
};

} // namespace Hearthly::Merge::Ui
