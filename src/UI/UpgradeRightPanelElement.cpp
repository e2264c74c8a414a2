/*
 * Shows an upgrade task in the right panel: slots with the progress of what it requires and, while
 * the task is executing, the remaining time and the speed-up price. The timer is looked up again
 * through the task's house on each refresh and each press, never kept. A press takes the gems
 * first and only then speeds up the timer.
 */
#include "UI/UpgradeRightPanelElement.h"

#include "Config/UpgradeTaskConfig.h"
#include "Core/IElementWithTimer.h"
#include "GameMessageSystem/IGameMessages.h"
#include "PlayerInfo/IPlayerInfo.h"
#include "TaskModel/BaseTaskModel.h"
#include "UI/RightPanelSlot.h"
#include "UI/TaskProgress.h"
#include "UI/Widgets/Button.h"

#include <algorithm>
#include <cstdio>

namespace Hearthly::Merge::Ui
{

UpgradeRightPanelElement::UpgradeRightPanelElement(Services services, IPlayerInfo& playerInfo,
                                                   IGameMessages& gameMessages, HouseTimers houseTimers)
    : BaseRightPanelElement(services), _playerInfo(playerInfo), _gameMessages(gameMessages),
      _houseTimers(std::move(houseTimers))
{
    _speedup += SpeedupButton().Clicked.Subscribe([this] { SpeedupButtonClicked(); });
}

// Negative input counts as zero. 3725 gives "01:02:05"; hours may exceed two digits, and the
// largest int32_t still fits the buffer.
std::string UpgradeRightPanelElement::FormatTime(int32_t seconds)
{
    seconds = std::max(0, seconds);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}

void UpgradeRightPanelElement::Fill(BaseTaskModel& task)
{
    const auto progress = _s.Progress.Of(task);
    const size_t shown = std::min(progress.size(), SlotCount);
    bool changed = false;
    for (size_t i = 0; i < SlotCount; ++i)
    {
        const bool visible = i < shown;
        // A slot is set up again only if it was hidden or its item changed; otherwise just its
        // count is updated, and the slots are not rearranged.
        if (visible && (!Slot(i).Visible || Slot(i).Id() != progress[i].Id || Slot(i).Level() != progress[i].Level))
        {
            Slot(i).Init(progress[i].Id, progress[i].Level, progress[i].Required, true);
            changed = true;
        }
        if (!visible && Slot(i).Visible)
        {
            Slot(i).SetVisible(false);
            changed = true;
        }
        if (visible)
        {
            Slot(i).UpdateCount(progress[i].Current);
        }
    }
    if (changed)
    {
        ArrangeSlots(false);
    }
}

IElementWithTimer* UpgradeRightPanelElement::Timer() const
{
    if (_tm == nullptr || !_houseTimers)
    {
        return nullptr;
    }
    // The cast is unchecked, so this element must only be given tasks whose config is an
    // UpgradeTaskConfig.
    return _houseTimers(static_cast<const Config::UpgradeTaskConfig&>(_tm->TaskConfig()).HouseId);
}

void UpgradeRightPanelElement::Refresh()
{
    BaseRightPanelElement::Refresh();
    if (IElementWithTimer* timer = Timer(); timer != nullptr && _tm != nullptr && _tm->IsExecuting())
    {
        ShowProgress(FormatTime(timer->RemainUpgradeTime()), timer->SpeedupPrice());
    }
    else if (IsProgressShown())
    {
        HideProgress();
    }
}

void UpgradeRightPanelElement::SpeedupButtonClicked()
{
    IElementWithTimer* timer = Timer();
    if (timer == nullptr)
    {
        return;
    }
    const int32_t price = timer->SpeedupPrice();
    if (_playerInfo.Gems() < price)
    {
        _gameMessages.SendNoGemsGameMessage();
        return;
    }
    // A price of zero skips the payment and speeds up for free. TakeGems can still refuse after
    // the balance check, and then the timer is left alone.
    if (price > 0 && !_playerInfo.TakeGems(price))
    {
        _gameMessages.SendNoGemsGameMessage();
        return;
    }
    timer->Speedup();
}

} // namespace Hearthly::Merge::Ui
