/*
 * Turns a flight target into a widget of the UI controller, once to find where a flight should end
 * and once to tell the counter when it lands. Both switches ask the controller on every call and
 * store nothing, so the answer follows the current layout. A new target needs a case in each.
 */
#include "GameView/UiFlightTargets.h"

#include "UI/ButtonStorage.h"
#include "UI/EnergyUiElement.h"
#include "UI/GemsUiElement.h"
#include "UI/UiCoins.h"
#include "UI/UiController.h"
#include "UI/XpUiElement.h"

namespace Hearthly::Merge
{

Platform::Vector2 UiFlightTargets::ScreenPoint(FlightTarget target) const
{
    Platform::Vector3 pivot;
    switch (target)
    {
    case FlightTarget::Coins:
        pivot = _ui.Coins().Pivot();
        break;
    case FlightTarget::Gems:
        pivot = _ui.Gems().Pivot();
        break;
    case FlightTarget::Energy:
        pivot = _ui.Energy().Pivot();
        break;
    case FlightTarget::Xp:
        pivot = _ui.Xp().Pivot();
        break;
    case FlightTarget::Storage:
        pivot = _ui.StorageButton().Pivot();
        break;
    }
    // The pivot is a 3D point; only x and y are kept, and z is dropped.
    return {pivot.x, pivot.y};
}

void UiFlightTargets::FlightComing(FlightTarget target, float landsInMs)
{
    switch (target)
    {
    case FlightTarget::Coins:
        _ui.Coins().ExpectArrival(landsInMs);
        break;
    case FlightTarget::Gems:
        _ui.Gems().ExpectArrival(landsInMs);
        break;
    case FlightTarget::Energy:
        _ui.Energy().ExpectArrival(landsInMs);
        break;
    case FlightTarget::Xp:
        _ui.Xp().ExpectArrival(landsInMs);
        break;
    case FlightTarget::Storage:
        break; // the storage button counts slots, not what flies in
    }
}

} // namespace Hearthly::Merge
