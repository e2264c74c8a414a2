#pragma once

#include "Core/HouseId.h"
#include "UI/BaseRightPanelElement.h"

#include <functional>

namespace Hearthly::Merge
{
class IElementWithTimer;
class IGameMessages;
class IPlayerInfo;
} // namespace Hearthly::Merge

namespace Hearthly::Merge::Ui
{

// A house upgrade: one slot per material with the board and the storehouse counted together; while
// the house is being built, its remaining time and a speed-up for gems instead of the buttons.
class UpgradeRightPanelElement final : public BaseRightPanelElement
{
  public:
    // The running upgrade of a house, or nullptr when none runs (or the scene has no such house).
    using HouseTimers = std::function<IElementWithTimer*(HouseId)>;

    UpgradeRightPanelElement(Services services, IPlayerInfo& playerInfo, IGameMessages& gameMessages,
                             HouseTimers houseTimers);

    void Refresh() override;
    void SpeedupButtonClicked();

    // "hh:mm:ss" of a number of seconds.
    static std::string FormatTime(int32_t seconds);

  protected:
    void Fill(BaseTaskModel& task) override;

  private:
    IElementWithTimer* Timer() const;

    IPlayerInfo& _playerInfo;
    IGameMessages& _gameMessages;
    HouseTimers _houseTimers;
    Platform::Subscriptions _speedup;
};

} // namespace Hearthly::Merge::Ui
