#pragma once

#include "Core/HouseId.h"
#include "Platform/Vector.h"

#include <cstdint>
#include <string>

namespace Hearthly::Merge::Config
{

// A point of the level's "places" object layer: where a house or its basket display stands, or a
// cloud that covers part of the scene until the player's level reaches its own.
struct LevelPlace
{
    enum class Kind
    {
        House,
        Basket,
        Cloud,
    };

    Kind What = Kind::House;
    // Houses and baskets: the house.
    HouseId House = HouseId::SheriffHouse;
    // World position in cells: x to the right and y upwards from the map's lower left corner.
    Platform::Vector3 Position;
    // Clouds: the player level from which the cloud is gone.
    int32_t RequiredLevel = 0;
    // Clouds: the picture; empty for the scene's first cloud tile.
    std::string Sprite;
    // Where it is written in the map file (a JSON pointer), for problems.
    std::string Place;
};

} // namespace Hearthly::Merge::Config
