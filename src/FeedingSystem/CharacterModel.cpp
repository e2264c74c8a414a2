#include "FeedingSystem/CharacterModel.h"

namespace Hearthly::Merge
{

CharacterModel::CharacterModel(const Config::CharacterConfig& config,
                               const GridItemsAppearence::IGridItemsAppearence& gridAppearence,
                               Platform::Scheduler& scheduler, Platform::IRandom& random, Platform::ILog& log)
    : _characterConfig(config), _gridAppearence(gridAppearence), _scheduler(scheduler), _random(random), _log(log),
      _currentTimeToStarve(config.TimeToStarve), _cycle(&log)
{
}
CharacterModel::~CharacterModel() = default;
bool CharacterModel::SetDish(const Config::FoodConfig&) { return false; }
std::vector<const Config::FoodConfig*> CharacterModel::GetAvailableDishes() const { return {}; }
void CharacterModel::StartCycle() {}
void CharacterModel::Feed() {}
void CharacterModel::Dispose() { _isDisposed = true; }

} // namespace Hearthly::Merge
