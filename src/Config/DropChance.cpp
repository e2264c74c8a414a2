/*
 * Rolls a drop line unit by unit.
 */
#include "Config/DropChance.h"

namespace Hearthly::Merge::Config
{

bool DropChance::IsUnitCreated(float chanse, Platform::IRandom& random)
{
    return random.Value01() <= chanse;
}

int32_t DropChance::CreatedUnits(const DropResource& drop, Platform::IRandom& random)
{
    int32_t created = 0;
    // A Count of 0 or less draws nothing; Count 3 at chance 0.5 with draws 0.2, 0.9 and 0.5
    // returns 2.
    for (int32_t unit = 0; unit < drop.Count; ++unit)
    {
        if (IsUnitCreated(drop.Chanse, random))
        {
            ++created;
        }
    }
    return created;
}

} // namespace Hearthly::Merge::Config
