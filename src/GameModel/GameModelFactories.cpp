/*
 * Ties the board's services to the factories that need them by storing references and handing them
 * on; some factories receive the whole bundle and can fetch services from it later.
 */
#include "GameModel/GameModelFactories.h"

namespace Hearthly::Merge
{

// Members are built in declaration order, so the service references and _unlockingCells exist
// before a factory receives them or *this. Keep them declared ahead of the factories.
GameModelFactories::GameModelFactories(Grid& grid, const Config::IConfig& config,
                                       const Config::IChestsConfig& chestsConfig, PlayerStats& playerStats,
                                       IGameMessages& gameMessages, const Platform::ILocalisation& localisation,
                                       Platform::Scheduler& scheduler, const Platform::IClock& clock,
                                       Platform::IRandom& random, Platform::ILog& log)
    : _grid(grid), _config(config), _chestsConfig(chestsConfig), _playerStats(playerStats),
      _gameMessages(gameMessages), _localisation(localisation), _scheduler(scheduler), _clock(clock),
      _random(random), _log(log), _unlockingCells(&log), CellItems(*this, grid, chestsConfig, config, log), Workshops(*this),
      CollectableResources(grid), Chests(*this), Destroyables(*this), MagicFlowers(grid, _unlockingCells),
      StorehouseItems(grid)
{
}

} // namespace Hearthly::Merge
