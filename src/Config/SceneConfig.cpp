/*
 * Turns a cloud tile into the player level that opens its cells: a first match at index 2 gives 3.
 */
#include "Config/SceneConfig.h"

namespace Hearthly::Merge::Config
{

int32_t SceneConfig::OpenLevelOf(const std::string& cloudTile) const
{
    for (std::size_t k = 0; k < _cloudLevelTiles.size(); ++k)
    {
        if (_cloudLevelTiles[k] == cloudTile)
        {
            return static_cast<int32_t>(k) + 1;
        }
    }
    return 0;
}

} // namespace Hearthly::Merge::Config
