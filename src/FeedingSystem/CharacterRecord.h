#pragma once

#include "Config/FoodConfig.h"
#include "Platform/LocalDateTime.h"

#include <cstdint>
#include <optional>

namespace Hearthly::Merge
{

// A character's saved feeding state, as the "FeedingSystem" record holds it.
struct CharacterRecord
{
    int32_t _currentTimeToStarve = 0;
    Platform::LocalDateTime SaveTime;
    bool IsRewardsTaken = true;
    std::optional<Config::FoodConfig> CurrentDish;
    bool IsHungry = false;
};

} // namespace Hearthly::Merge
