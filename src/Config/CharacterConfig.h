#pragma once

#include "Config/FoodConfig.h"
#include "Core/ItemId.h"

#include <cstdint>
#include <vector>

namespace Hearthly::Merge::Config
{

class CharactersConfig;

struct CharacterConfig
{
    // Back reference to the owning configuration; set when the configuration is loaded, not authored.
    const CharactersConfig* _charactersConfig = nullptr;
    // ItemId of the character, Sheriff to Cat.
    ItemId CharacterId = ItemId::Sheriff;
    std::vector<FoodConfig> Dishes;
    // Seconds between meals.
    int32_t TimeToStarve = 0;
};

} // namespace Hearthly::Merge::Config
