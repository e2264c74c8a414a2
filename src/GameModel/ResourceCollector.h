#pragma once

#include <cstdint>

namespace Hearthly::Platform
{
class ILog;
}

namespace Hearthly::Merge::Config
{
class IValuesConfig;
}

namespace Hearthly::Merge
{

class Grid;
class ICellItem;
class IPlayerInfo;

// Turns a collectable on the board (coin, gem, experience star, energy ball) into the player's
// counters and takes it off the board.
class ResourceCollector
{
public:
    ResourceCollector(IPlayerInfo& playerInfo, const Config::IValuesConfig& valuesConfig, Grid& grid,
                      Platform::ILog& log);

    // False, and nothing changes, for an item that is not a collectable kind with a collectable
    // attribute, or whose level has no configured value (logged).
    bool Collect(ICellItem& cellItem);

private:
    IPlayerInfo& _playerInfo;
    const Config::IValuesConfig& _valuesConfig;
    Grid& _grid;
    Platform::ILog& _log;
};

} // namespace Hearthly::Merge
