/*
 * Pins down how item ids fall into groups and how houses and characters map to each other. The
 * group predicates are compared with exact sets over a whole stretch of integers, so a value
 * missing from a group fails just like a stray one. The two mapping tests use tables that also
 * hold values with no partner, to fix the fallback for each direction.
 */
#include "Core/ItemIdHelpers.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace Hearthly::Merge
{
namespace
{

using Predicate = std::function<bool(ItemId)>;

struct GroupCase
{
    std::string Name;
    Predicate Test;
    std::set<int32_t> Members; // exactly the values in 0..1100 for which the predicate holds
};

// Both ends are included, so Range(8, 16) has nine values. If first is greater than last the set
// is empty.
std::set<int32_t> Range(int32_t first, int32_t last)
{
    std::set<int32_t> values;
    for (int32_t v = first; v <= last; ++v)
    {
        values.insert(v);
    }
    return values;
}

// Parts may overlap, as the set keeps each value once.
std::set<int32_t> Union(std::vector<std::set<int32_t>> parts)
{
    std::set<int32_t> all;
    for (auto& part : parts)
    {
        all.insert(part.begin(), part.end());
    }
    return all;
}

// Each predicate is checked over every value from -5 to 1100, named or not, against its exact set.
TEST(ItemIdHelpersTest, GroupsHoldExactlyTheirValues)
{
    // {23, 33} inside Union is a set of two single values and not a range, so the chests are 17 to
    // 21, 23 and 33.
    const std::vector<GroupCase> cases = {
        {"IsObstackle", ItemIdHelpers::IsObstacle, Range(8, 16)},
        {"IsChest", ItemIdHelpers::IsChest, Union({Range(17, 21), {23, 33}})},
        {"IsDish", ItemIdHelpers::IsDish, Range(38, 50)},
        {"IsHouseProduct", ItemIdHelpers::IsHouseProduct, {51, 52, 53}},
        {"IsWorkshop", ItemIdHelpers::IsWorkshop, Union({Range(34, 36), Range(55, 57)})},
    };
    for (const auto& c : cases)
    {
        for (int32_t v = -5; v <= 1100; ++v)
        {
            // Negative values are in no set, so each predicate has to reject them.
            EXPECT_EQ(c.Test(static_cast<ItemId>(v)), c.Members.count(v) == 1) << c.Name << "(" << v << ")";
        }
    }
}

TEST(ItemIdHelpersTest, HasLevelIsFalseOnlyForObstaclesProductsSeedAndDishes)
{
    // Lists the exceptions, so any other number in the loop, negative or unnamed ones included,
    // must count as having a level. 38 to 53 covers the dishes and the house products in one go.
    const std::set<int32_t> withoutLevel = Union({Range(8, 16), Range(29, 32), Range(38, 53)});
    for (int32_t v = -5; v <= 1100; ++v)
    {
        EXPECT_EQ(ItemIdHelpers::HasLevel(static_cast<ItemId>(v)), withoutLevel.count(v) == 0) << v;
    }
}

TEST(ItemIdHelpersTest, EdgeCases)
{
    struct Case
    {
        const char* What;
        bool Actual;
        bool Expected;
    };
    // The calls run while the table is built; What keeps the call's text for the failure message.
    const Case cases[] = {
        {"IsChest(StarXp)", ItemIdHelpers::IsChest(ItemId::StarXp), false},
        {"IsChest(FlyingStar)", ItemIdHelpers::IsChest(ItemId::FlyingStar), true},
        {"HasLevel(FlyingSeed)", ItemIdHelpers::HasLevel(ItemId::FlyingSeed), false},
        {"HasLevel(Apple)", ItemIdHelpers::HasLevel(ItemId::Apple), false},
        {"HasLevel(Log)", ItemIdHelpers::HasLevel(ItemId::Log), true},
        {"HasLevel(Pot)", ItemIdHelpers::HasLevel(ItemId::Pot), true},
        {"HasLevel(LockedCellMarker)", ItemIdHelpers::HasLevel(ItemId::LockedCellMarker), true},
        {"HasLevel(Crystal)", ItemIdHelpers::HasLevel(ItemId::Crystal), true},
        {"HasLevel(Sheriff)", ItemIdHelpers::HasLevel(ItemId::Sheriff), true},
        {"IsWorkshop(LogClearingWorkshop)", ItemIdHelpers::IsWorkshop(ItemId::LogClearingWorkshop), false},
        {"IsWorkshop(TomatoWorkshop)", ItemIdHelpers::IsWorkshop(ItemId::TomatoWorkshop), false},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.Actual, c.Expected) << c.What;
    }
}

TEST(ItemIdHelpersTest, CharacterOfHouse)
{
    // Houses 0 to 4 have their own character. The others, here 5, 7 and -1, fall back to the
    // sheriff.
    const std::vector<std::pair<int32_t, ItemId>> cases = {
        {0, ItemId::Sheriff}, {1, ItemId::Dog}, {2, ItemId::Chicken}, {3, ItemId::Cow},
        {4, ItemId::Cat},     {5, ItemId::Sheriff}, {7, ItemId::Sheriff}, {-1, ItemId::Sheriff},
    };
    for (auto [house, character] : cases)
    {
        EXPECT_EQ(ItemIdHelpers::GetCharacterId(static_cast<HouseId>(house)), character) << house;
    }
}

TEST(ItemIdHelpersTest, HouseOfCharacter)
{
    // The fallback here is Storage, which is also the proper answer for 1001, so the result alone
    // does not tell an unknown character from that one. INT32_MIN covers the far end, where
    // subtracting 1000 would overflow.
    const std::vector<std::pair<int32_t, HouseId>> cases = {
        {1000, HouseId::SheriffHouse}, {1001, HouseId::Storage},  {1002, HouseId::ChickenCoop},
        {1003, HouseId::CowFarm},      {1004, HouseId::FishFarm}, {999, HouseId::Storage},
        {1005, HouseId::Storage},      {0, HouseId::Storage},     {INT32_MIN, HouseId::Storage},
    };
    for (auto [character, house] : cases)
    {
        EXPECT_EQ(ItemIdHelpers::GetHouseId(static_cast<ItemId>(character)), house) << character;
    }
}

} // namespace
} // namespace Hearthly::Merge
