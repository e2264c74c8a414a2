#pragma once

#include "Config/ItemElement.h"
#include "Config/TutorialActions.h"

#include <vector>

namespace Hearthly::Merge::Config
{

// How the tutorial presents one step.
struct TutorialSection
{
    TutorialActions TutorialAction = TutorialActions::None;
    TutorialTaskInfoTypes TaskInfoType = TutorialTaskInfoTypes::None;
    bool ShowExecuteArrow = false;
    bool ShowTakeRewardsArrow = false;
    bool ShowTasksButtonArrow = false;
    // After a merge the produced item is not selected while this step is the last task handled.
    bool DontSelect = false;
    // Items outside the step stay visible.
    bool DontHideItems = false;
    // Moving an item to the storehouse is refused during the step.
    bool DontSendToStorage = false;
    std::vector<ItemElement> TutorialElements;
    bool DontShowPanelForAllElements = false;
    bool BlockUi = false;
};

} // namespace Hearthly::Merge::Config
