/*
 * Turns the common task card into one that only pictures the item to store. Show lets the base
 * class set the card up and then strips the buttons and the task's events; Fill puts the first
 * required resource into slot 0.
 */
#include "UI/StorageTutorialRightPanelElement.h"

#include "Config/StorageTutorialTaskConfig.h"
#include "TaskModel/BaseTaskModel.h"
#include "UI/RightPanelSlot.h"

namespace Hearthly::Merge::Ui
{

void StorageTutorialRightPanelElement::Show(BaseTaskModel& task)
{
    BaseRightPanelElement::Show(task);
    // The task's events would bring a button back: this card has none.
    ForgetTaskEvents();
    ShowPart(Part::None);
}

void StorageTutorialRightPanelElement::Fill(BaseTaskModel& task)
{
    // The cast is unchecked: this card must only be given tasks with a storage tutorial config.
    const auto& config = static_cast<const Config::StorageTutorialTaskConfig&>(task.TaskConfig());
    if (config.RequiredResources.empty())
    {
        return;
    }
    const auto& first = config.RequiredResources.front();
    // The slot is set up again only when its item or level differs or it is hidden.
    if (Slot(0).Id() != first.ItemId || Slot(0).Level() != first.Level || !Slot(0).Visible)
    {
        Slot(0).Init(first.ItemId, first.Level, first.Count, false);
        Slot(0).ClearCount();
        ArrangeSlots(false);
    }
}

} // namespace Hearthly::Merge::Ui
