#pragma once

#include "Platform/Vector.h"

namespace Hearthly::Merge
{

// The places on the interface that collected items fly to.
enum class FlightTarget
{
    Coins,
    Gems,
    Energy,
    Xp,
    Storage,
};

// Where the counters of the heads-up display and the storage button are on the screen.
class IFlightTargets
{
  public:
    virtual ~IFlightTargets() = default;
    // The target's point on the screen, in output pixels (origin top left, y down), as shown now.
    virtual Platform::Vector2 ScreenPoint(FlightTarget target) const = 0;
    // Something has set off for the target and reaches it in landsInMs: a counter holds the gain
    // that comes with it until then.
    virtual void FlightComing(FlightTarget /*target*/, float /*landsInMs*/) {}
};

} // namespace Hearthly::Merge
