#include "UI/DoItWithRightPanelElement.h"

#include "Config/DoItWithTaskConfig.h"
#include "TaskModel/DoItWithTaskModel.h"
#include "UI/RightPanelSlot.h"

namespace Hearthly::Merge::Ui
{

void DoItWithRightPanelElement::Fill(BaseTaskModel& task)
{
    const auto& config = static_cast<const Config::DoItWithTaskConfig&>(task.TaskConfig());
    if (!Slot(0).Visible)
    {
        Slot(0).Init(config.FromResource, config.FromResourceLevel, 0, false);
        Slot(0).ClearCount();
        Slot(1).Init(config.RequiredResourceId, config.RequiredResourceLevel, config.RequiredResourcesCount, true);
        ArrangeSlots(true);
    }
    const auto* model = dynamic_cast<const DoItWithTaskModel*>(&task);
    Slot(1).UpdateCount(model != nullptr ? model->ProducedItemsCounter() : 0);
}

} // namespace Hearthly::Merge::Ui
