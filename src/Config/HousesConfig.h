#pragma once

#include "Config/HouseConfig.h"

#include <array>
#include <vector>

namespace Hearthly::Merge::Config
{

// The five houses, in the order every service receives them.
struct HousesConfig
{
    static constexpr std::array<HouseId, 5> Order{HouseId::SheriffHouse, HouseId::Storage, HouseId::FishFarm,
                                                  HouseId::CowFarm, HouseId::ChickenCoop};
    static constexpr std::size_t GradesCount = 3;
    static constexpr std::size_t StarsCount = 6;

    std::vector<HouseConfig> Houses;

    // The first record of the house, or nullptr.
    const HouseConfig* Find(HouseId houseId) const;
};

} // namespace Hearthly::Merge::Config
