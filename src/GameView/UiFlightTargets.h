#pragma once

#include "GameView/IFlightTargets.h"

namespace Hearthly::Merge::Ui
{
class UiController;
}

namespace Hearthly::Merge
{

// The flight targets of the game's interface: the icons of the four counters and the storage
// button, wherever the last layout put them; a counter learns of what is on its way to it.
class UiFlightTargets final : public IFlightTargets
{
  public:
    explicit UiFlightTargets(Ui::UiController& ui) : _ui(ui) {}

    Platform::Vector2 ScreenPoint(FlightTarget target) const override;
    // The counter waits for the flight to land before it counts the gain up.
    void FlightComing(FlightTarget target, float landsInMs) override;

  private:
    Ui::UiController& _ui;
};

} // namespace Hearthly::Merge
