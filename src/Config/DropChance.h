#pragma once

#include "Config/DropResource.h"
#include "Platform/IRandom.h"

#include <cstdint>

namespace Hearthly::Merge::Config
{

// Whether the units of a drop line are really created.
class DropChance
{
public:
    DropChance() = delete;

    // One unit: a uniform r in [0, 1] is drawn and the unit is created when r <= chance. A chance of
    // 1 always creates it, 0 only when r is exactly 0.
    static bool IsUnitCreated(float chance, Platform::IRandom& random);
    // Decides each of the line's Count units separately (one draw per unit) and returns how many
    // are created.
    static int32_t CreatedUnits(const DropResource& drop, Platform::IRandom& random);
};

} // namespace Hearthly::Merge::Config
