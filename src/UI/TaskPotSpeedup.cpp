/*
 * Decides whether a task can offer the pot speed-up, describes the offer and carries it out.
 * CookingPotFor is the one test of eligibility, and Apply repeats it at the moment of the press.
 */
#include "UI/TaskPotSpeedup.h"

#include "Config/DoItWithTaskConfig.h"
#include "CookingSystem/ICookingSystem.h"
#include "Core/IElementWithTImer.h"
#include "GameMessageSystem/IGameMessages.h"
#include "PlayerInfo/IPlayerInfo.h"
#include "PotsModel/Pot.h"
#include "TaskModel/BaseTaskModel.h"
#include "UI/UpgradeRightPanelElement.h"

namespace Hearthly::Merge::Ui
{

IElementWithTImer* TaskPotSpeedup::CookingPotFor(const BaseTaskModel* task) const
{
    // The Kind check is what makes the static_cast below valid.
    if (task == nullptr || _s.Cooking == nullptr || !task->HasConfig() || task->IsExecuted() || task->IsDone() ||
        task->TaskConfig().Kind() != Config::TaskConfigKind::DoItWithTaskConfig)
    {
        return nullptr;
    }
    const auto& config = static_cast<const Config::DoItWithTaskConfig&>(task->TaskConfig());
    const auto& pots = _s.Cooking->Pots();
    // Only the first pot counts: if just the second one is cooking, nothing is offered.
    if (config.FromResource != ItemId::Pot || pots.empty() || pots.front() == nullptr || !pots.front()->IsCooking())
    {
        return nullptr;
    }
    return pots.front().get();
}

TaskPotSpeedup::Offer TaskPotSpeedup::OfferOf(const IElementWithTImer& pot)
{
    return Offer{UpgradeRightPanelElement::FormatTime(pot.RemainUpgradeTime()), pot.SpeedupPrice()};
}

bool TaskPotSpeedup::Apply(const BaseTaskModel* task) const
{
    IElementWithTImer* pot = CookingPotFor(task);
    if (pot == nullptr)
    {
        return false;
    }
    const int32_t price = pot->SpeedupPrice();
    // A price of zero or less skips payment and needs no PlayerInfo. Otherwise the gems are taken
    // before Speedup, so a failed payment leaves the pot cooking.
    if (price > 0 && (_s.PlayerInfo == nullptr || !_s.PlayerInfo->TakeGems(price)))
    {
        if (_s.GameMessages != nullptr)
        {
            _s.GameMessages->SendNoGemsGameMessage();
        }
        return false;
    }
    pot->Speedup();
    return true;
}

} // namespace Hearthly::Merge::Ui
