/*
 * Shows the player's energy as whole units and, below 100, a countdown to the next unit.
 * UpdateValue reads one energy value and derives both from it: the fraction already gained decides
 * the time left. At 99.5 the chip reads 01:00, at 100 it disappears.
 */
#include "UI/EnergyUiElement.h"

#include "PlayerInfo/IPlayerInfo.h"
#include "UI/UiStyle.h"
#include "UI/Widgets/Button.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/Panel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Hearthly::Merge::Ui
{

EnergyUiElement::EnergyUiElement(Widget& parent, Platform::Vector2 position, float width,
                                 const IPlayerInfo& playerInfo)
    : StatUiElement(parent, "hud.energy", UiStyle::EnergyIcon, position, width, true), _playerInfo(playerInfo)
{
    // The timer sits under the pill, so the number keeps its place.
    auto& chip = _pill->Add<Panel>("hud.energy.timerchip", UiStyle::Cream);
    chip.Place(Anchor::Bottom, {8, 20}, {70, 22});
    chip.CornerRadius = 11;
    chip.BlocksPointer = false;
    chip.Visible = false;
    _timerChip = &chip;
    _timer = &chip.Add<Label>("hud.energy.timer");
    _timer->Stretch();
    _timer->FontSize = UiStyle::SmallSize;
    _timer->Bold = true;
    _timer->Colour = UiStyle::Ink;
}

int32_t EnergyUiElement::ShownUnits(float energy)
{
    // Casting NaN or infinity to an integer is undefined, so both show as 0.
    if (!std::isfinite(energy))
    {
        return 0;
    }
    return static_cast<int32_t>(std::trunc(energy));
}

int32_t EnergyUiElement::SecondsToNextUnit(float energy)
{
    // Without a usable fraction the wait shown is that of a full unit.
    if (!std::isfinite(energy))
    {
        return SecondsPerUnit;
    }
    // At 41.25 a quarter is gained, so 120 x 0.75 = 90 s remain; a whole 41 gives the full 120 s.
    const double value = energy;
    const double seconds =
        static_cast<double>(SecondsPerUnit) * (1.0 - (value - std::trunc(value)));
    // Energy grows in float steps of 1/120, so a whole second often lands a hair short of itself
    // (22 steps give 97.9999 s, not 98): the timer would then sit one second behind.
    constexpr double StepNoise = 0.05;
    const double shown = std::floor(seconds + StepNoise);
    // A negative energy overshoots: -0.5 gives 180 s, which is cut to 120.
    return static_cast<int32_t>(std::clamp(shown, 0.0, static_cast<double>(SecondsPerUnit)));
}

std::string EnergyUiElement::FormatMinutesSeconds(int32_t seconds)
{
    if (seconds < 0)
    {
        seconds = 0;
    }
    char text[24];
    // 90 becomes 01:30; minutes are not folded into hours, so 3600 gives 60:00.
    std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(seconds / 60),
                  static_cast<int>(seconds % 60));
    return text;
}

void EnergyUiElement::UpdateValue()
{
    const float energy = _playerInfo.Energy();
    const int32_t units = ShownUnits(energy);
    CountTo(units);
    _timerChip->Visible = units < RegenerationLimit;
    if (_timerChip->Visible)
    {
        std::string text = FormatMinutesSeconds(SecondsToNextUnit(energy));
        // An unchanged text is left alone, since this runs every frame.
        if (_timer->Text != text)
        {
            _timer->Text = std::move(text);
        }
    }
}

const std::string& EnergyUiElement::TimerText() const
{
    return _timer->Text;
}

bool EnergyUiElement::IsTimerVisible() const
{
    return _timerChip->Visible;
}

} // namespace Hearthly::Merge::Ui
