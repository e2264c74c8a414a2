/*
 * Fills a task card from the first entry of the task's progress, with one counted slot and a badge
 * chosen by removal type.
 */
#include "UI/RemoveRightPanelElement.h"

#include "Config/RemoveTaskConfig.h"
#include "GameController/ISpritesConfig.h"
#include "TaskModel/BaseTaskModel.h"
#include "UI/RightPanelSlot.h"
#include "UI/TaskProgress.h"

namespace Hearthly::Merge::Ui
{

void RemoveRightPanelElement::Fill(BaseTaskModel& task)
{
    // The cast is unchecked: the task's config must be a RemoveTaskConfig.
    const auto& config = static_cast<const Config::RemoveTaskConfig&>(task.TaskConfig());
    const auto progress = _s.Progress.Of(task);
    // Without progress the card keeps its previous contents.
    if (progress.empty())
    {
        return;
    }
    const auto& first = progress.front();
    Slot(0).Init(first.Id, first.Level, first.Required, true);
    Slot(0).UpdateCount(first.Current);
    ArrangeSlots(false);
    SetBadge(_s.Sprites.GetSpriteForRemoveType(config.RemoveType));
}

} // namespace Hearthly::Merge::Ui
