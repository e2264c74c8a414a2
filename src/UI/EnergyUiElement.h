#pragma once

#include "UI/StatUiElement.h"

#include <cstdint>
#include <string>

namespace Hearthly::Merge
{
class IPlayerInfo;
}

namespace Hearthly::Merge::Ui
{

// The energy counter, refreshed every frame: the whole units, and below 100 the time until the
// next unit as "mm:ss".
class EnergyUiElement final : public StatUiElement
{
  public:
    static constexpr int32_t RegenerationLimit = 100;
    static constexpr int32_t SecondsPerUnit = 120;

    EnergyUiElement(Widget& parent, Platform::Vector2 position, float width, const IPlayerInfo& playerInfo);

    void UpdateValue() override;

    const std::string& TimerText() const;
    bool IsTimerVisible() const;

    // The whole units shown for an energy value (truncated toward zero).
    static int32_t ShownUnits(float energy);
    // Seconds until the next unit: 120 less the part of a unit already regenerated, truncated.
    static int32_t SecondsToNextUnit(float energy);
    // "{0:00}:{1:00}": whole minutes, then the remaining seconds.
    static std::string FormatMinutesSeconds(int32_t seconds);

  private:
    const IPlayerInfo& _playerInfo;
    Ui::Widget* _timerChip;
    Ui::Label* _timer;
};

} // namespace Hearthly::Merge::Ui
