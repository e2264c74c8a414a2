/*
 * Reads a house's basket time from its table of grades and star counts.
 */
#include "Config/HouseConfig.h"

namespace Hearthly::Merge::Config
{

int32_t HouseConfig::TimeOfRespawnResource(int32_t grade, int32_t stars) const
{
    if (grade < 1 || static_cast<std::size_t>(grade) > _levels.size())
    {
        return 0;
    }
    // Grades count from 1 but stars from 0: grade 2 with 3 stars reads _levels[1], entry 3.
    const auto& times = _levels[static_cast<std::size_t>(grade) - 1].StarsTimeConfig;
    if (stars < 0 || static_cast<std::size_t>(stars) >= times.size())
    {
        return 0;
    }
    return times[static_cast<std::size_t>(stars)].TimeOfRespawnResource;
}

} // namespace Hearthly::Merge::Config
