#include "Config/HousesConfig.h"
#include "Config/LevelsConfig.h"
#include "Support/GameModelFixture.h"

#include <gtest/gtest.h>

#include <set>

using namespace Hearthly::Merge;

namespace
{

// The shipped farm places every house under the board, each with its basket display below it but
// the storage, which has no product.
TEST(ShippedFarmTest, PlacesEveryHouseBesideTheBoard)
{
    const auto& pack = Testing::GameModelWorld::ShippedContent();
    const Config::SceneConfig* farm = pack.Levels.FindByIndex(Config::LevelsConfig::FirstGameSceneIndex);
    ASSERT_NE(farm, nullptr);
    std::set<HouseId> houses;
    std::set<HouseId> baskets;
    for (const auto& place : farm->LevelMap.Places)
    {
        if (place.What == Config::LevelPlace::Kind::House)
        {
            houses.insert(place.House);
            EXPECT_LT(place.Position.y, 0.0f) << HouseIdToName(place.House);
            EXPECT_GE(place.Position.x, 0.0f);
            EXPECT_LE(place.Position.x, static_cast<float>(farm->LevelMap.Width));
        }
        else if (place.What == Config::LevelPlace::Kind::Basket)
        {
            baskets.insert(place.House);
        }
    }
    EXPECT_EQ(houses.size(), Config::HousesConfig::Order.size());
    EXPECT_EQ(baskets.size(), Config::HousesConfig::Order.size() - 1);
    EXPECT_EQ(baskets.count(HouseId::Storage), 0u);
    // The first basket of a freshly built house comes within a few minutes.
    for (const auto& house : pack.Houses.Houses)
    {
        EXPECT_LE(house.TimeOfRespawnResource(1, 0), 300) << HouseIdToName(house._houseId);
    }
}

} // namespace
