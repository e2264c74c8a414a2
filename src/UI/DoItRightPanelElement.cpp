/*
 * Keeps one slot in step with the first entry of a task's progress.
 */
#include "UI/DoItRightPanelElement.h"

#include "TaskModel/BaseTaskModel.h"
#include "UI/RightPanelSlot.h"
#include "UI/TaskProgress.h"

namespace Hearthly::Merge::Ui
{

void DoItRightPanelElement::Fill(BaseTaskModel& task)
{
    const auto progress = _s.Progress.Of(task);
    if (progress.empty())
    {
        return;
    }
    const auto& first = progress.front();
    // A changed id or level, or a hidden slot, needs a new layout; otherwise the count alone is
    // refreshed.
    if (Slot(0).Id() != first.Id || Slot(0).Level() != first.Level || !Slot(0).Visible)
    {
        Slot(0).Init(first.Id, first.Level, first.Required, true);
        ArrangeSlots(false);
    }
    Slot(0).UpdateCount(first.Current);
}

} // namespace Hearthly::Merge::Ui
