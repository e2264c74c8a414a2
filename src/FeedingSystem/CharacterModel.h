#pragma once

#include "Config/CharacterConfig.h"
#include "Config/FoodConfig.h"
#include "Platform/AsyncScope.h"
#include "Platform/CancellationToken.h"
#include "Platform/Event.h"
#include "Platform/LocalDateTime.h"
#include "Platform/Task.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Hearthly::Platform
{
class ILog;
class IRandom;
class Scheduler;
} // namespace Hearthly::Platform

namespace Hearthly::Merge::GridItemsAppearance
{
class IGridItemsAppearance;
}

namespace Hearthly::Merge
{

// One character's hunger: a countdown of TimeToStarve seconds (one loop per character, one tick a
// second), after which it asks for one of its dishes that has already appeared on the board; a
// feeding sets the countdown back and leaves rewards waiting until they are taken.
class CharacterModel
{
public:
    CharacterModel(const Config::CharacterConfig& config, const GridItemsAppearance::IGridItemsAppearance& gridAppearance,
                   Platform::Scheduler& scheduler, Platform::IRandom& random, Platform::ILog& log);
    ~CharacterModel();
    CharacterModel(const CharacterModel&) = delete;
    CharacterModel& operator=(const CharacterModel&) = delete;

    // The player fed the character.
    Platform::Event<CharacterModel&>& Fed() { return _fed; }
    // The countdown or the hunger changed.
    Platform::Event<>& Changed() { return _changed; }
    Platform::Event<>& GotHungry() { return _gotHungry; }

    const Config::CharacterConfig& CharacterConfig() const { return _characterConfig; }
    ItemId CharacterId() const { return _characterConfig.CharacterId; }
    int32_t CurrentTimeToStarve() const { return _currentTimeToStarve; }
    void SetTimeToStarve(int32_t seconds) { _currentTimeToStarve = seconds; }
    const std::optional<Config::FoodConfig>& CurrentDish() const { return _currentDish; }
    // Only a dish the configuration lists is taken; another is logged and refused (false).
    bool SetDish(const Config::FoodConfig& dish);
    void ClearDish() { _currentDish.reset(); }
    bool IsRewardsTaken() const { return _isRewardsTaken; }
    void SetIsRewardsTaken(bool taken) { _isRewardsTaken = taken; }
    bool IsHungry() const { return _isHungry; }
    // Restore only; raises nothing.
    void SetIsHungry(bool hungry) { _isHungry = hungry; }
    bool IsProcessStarted() const { return _isProcessStarted; }

    // When the feeding state was last saved; written by the save system.
    Platform::LocalDateTime SaveTime;

    // The configured dishes whose kind has appeared on the board, in order.
    std::vector<const Config::FoodConfig*> GetAvailableDishes() const;
    // Starts the hunger cycle; does nothing while it runs.
    void StartCycle();
    // The player feeds the asked-for dish: not hungry, countdown back to TimeToStarve, Fed(this).
    void Feed();
    // Ends the cycle at once.
    void Dispose();

private:
    Platform::Task<void> Cycle(Platform::CancellationToken token);
    void GetHungry(const std::vector<const Config::FoodConfig*>& dishes);

    const Config::CharacterConfig& _characterConfig;
    const GridItemsAppearance::IGridItemsAppearance& _gridAppearance;
    Platform::Scheduler& _scheduler;
    Platform::IRandom& _random;
    Platform::ILog& _log;
    int32_t _currentTimeToStarve = 0;
    std::optional<Config::FoodConfig> _currentDish;
    bool _isProcessStarted = false;
    bool _isDisposed = false;
    bool _isRewardsTaken = true;
    bool _isHungry = false;
    Platform::Event<CharacterModel&> _fed;
    Platform::Event<> _changed;
    Platform::Event<> _gotHungry;
    Platform::CancellationSource _stop;
    // Last: destroyed first, so the cycle never resumes into a half-destroyed model.
    Platform::AsyncScope _cycle;
};

} // namespace Hearthly::Merge
