#include "UI/DoItWithRightPanelElement.h"

#include "Config/DoItWithTaskConfig.h"
#include "CookingSystem/ICookingSystem.h"
#include "Core/IElementWithTimer.h"
#include "GameMessageSystem/IGameMessages.h"
#include "PlayerInfo/IPlayerInfo.h"
#include "PotsModel/Pot.h"
#include "TaskModel/DoItWithTaskModel.h"
#include "UI/RightPanelSlot.h"
#include "UI/UpgradeRightPanelElement.h"
#include "UI/Widgets/Button.h"

namespace Hearthly::Merge::Ui
{

DoItWithRightPanelElement::DoItWithRightPanelElement(Services services, PotSpeedup pot)
    : BaseRightPanelElement(services), _pot(pot)
{
    _speedup += SpeedupButton().Clicked.Subscribe([this] { SpeedupButtonClicked(); });
}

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

IElementWithTimer* DoItWithRightPanelElement::CookingPot() const
{
    if (_tm == nullptr || _pot.Cooking == nullptr || !_tm->HasConfig() || _tm->IsExecuted() || _tm->IsDone())
    {
        return nullptr;
    }
    const auto& config = static_cast<const Config::DoItWithTaskConfig&>(_tm->TaskConfig());
    const auto& pots = _pot.Cooking->Pots();
    if (config.FromResource != ItemId::Pot || pots.empty() || pots.front() == nullptr || !pots.front()->IsCooking())
    {
        return nullptr;
    }
    return pots.front().get();
}

void DoItWithRightPanelElement::Refresh()
{
    BaseRightPanelElement::Refresh();
    if (IElementWithTimer* pot = CookingPot(); pot != nullptr)
    {
        ShowProgress(UpgradeRightPanelElement::FormatTime(pot->RemainUpgradeTime()), pot->SpeedupPrice());
    }
    else if (IsProgressShown())
    {
        HideProgress();
    }
}

void DoItWithRightPanelElement::SpeedupButtonClicked()
{
    IElementWithTimer* pot = CookingPot();
    if (pot == nullptr)
    {
        return;
    }
    const int32_t price = pot->SpeedupPrice();
    if (price > 0 && (_pot.PlayerInfo == nullptr || !_pot.PlayerInfo->TakeGems(price)))
    {
        if (_pot.GameMessages != nullptr)
        {
            _pot.GameMessages->SendNoGemsGameMessage();
        }
        return;
    }
    pot->Speedup();
    SpeedupApplied.Raise();
}

} // namespace Hearthly::Merge::Ui
