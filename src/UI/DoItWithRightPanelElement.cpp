/*
 * Fills two slots for a produce-with task, source and result, and shows the progress of a cooking
 * pot while one serves the task. Refresh asks TaskPotSpeedup for that pot on each call, and the
 * speed-up button hands the task back to it.
 */
#include "UI/DoItWithRightPanelElement.h"

#include "Config/DoItWithTaskConfig.h"
#include "Core/IElementWithTImer.h"
#include "TaskModel/DoItWithTaskModel.h"
#include "UI/RightPanelSlot.h"
#include "UI/Widgets/Button.h"

namespace Hearthly::Merge::Ui
{

DoItWithRightPanelElement::DoItWithRightPanelElement(Services services, TaskPotSpeedup::Services pot)
    : BaseRightPanelElement(services), _pot(pot)
{
    _speedup += SpeedupButton().Clicked.Subscribe([this] { SpeedupButtonClicked(); });
}

void DoItWithRightPanelElement::Fill(BaseTaskModel& task)
{
    const auto& config = static_cast<const Config::DoItWithTaskConfig&>(task.TaskConfig());
    // An invisible first slot marks a first fill; later calls skip the setup and only update the
    // count.
    if (!Slot(0).Visible)
    {
        Slot(0).Init(config.FromResource, config.FromResourceLevel, 0, false);
        Slot(0).ClearCount();
        Slot(1).Init(config.RequiredResourceId, config.RequiredResourceLevel, config.RequiredResourcesCount, true);
        ArrangeSlots(true);
    }
    const auto* model = dynamic_cast<const DoItWithTaskModel*>(&task);
    // Another model type counts as 0 produced.
    Slot(1).UpdateCount(model != nullptr ? model->ProducedItemsCounter() : 0);
}

void DoItWithRightPanelElement::Refresh()
{
    BaseRightPanelElement::Refresh();
    if (const IElementWithTImer* pot = _pot.CookingPotFor(_tm); pot != nullptr)
    {
        const TaskPotSpeedup::Offer offer = TaskPotSpeedup::OfferOf(*pot);
        ShowProgress(offer.Time, offer.Price);
    }
    else if (IsProgressShown())
    {
        HideProgress();
    }
}

void DoItWithRightPanelElement::SpeedupButtonClicked()
{
    // SpeedupApplied is raised only when Apply reports success.
    if (_pot.Apply(_tm))
    {
        SpeedupApplied.Raise();
    }
}

} // namespace Hearthly::Merge::Ui
