/*
 * Rolls a drop line unit by unit, so a line of three units takes three draws and yields anywhere
 * from none to three.
 */
#include "Config/DropChance.h"

namespace Hearthly::Merge::Config
{

bool DropChance::IsUnitCreated(float chance, Platform::IRandom& random)
{
    return random.Value01() <= chance;
}

int32_t DropChance::CreatedUnits(const DropResource& drop, Platform::IRandom& random)
{
    int32_t created = 0;
    // A Count of zero or less draws nothing and returns 0.
    for (int32_t unit = 0; unit < drop.Count; ++unit)
    {
        if (IsUnitCreated(drop.Chance, random))
        {
            ++created;
        }
    }
    return created;
}

} // namespace Hearthly::Merge::Config
