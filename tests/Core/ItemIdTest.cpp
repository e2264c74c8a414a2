/*
 * Fixes the numbers and spellings of the item, house and message sender enums, along with the data
 * version string. Names are turned to text and parsed back, with two parsers for items: one takes
 * names alone, the other also takes numbers, which stand in for values without a name.
 */
#include "Core/GameMessageSender.h"
#include "Core/HouseId.h"
#include "Core/ItemId.h"
#include "Core/VersionProvider.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace Hearthly::Merge
{
namespace
{

TEST(ItemIdTest, ValuesAndNamesAreFixed)
{
    // The spellings are compared literally, odd ones such as AppleJuce included, so renaming an
    // enumerator breaks this test.
    const std::vector<std::tuple<ItemId, int32_t, const char*>> cases = {
        {ItemId::Log, 0, "Log"},
        {ItemId::FlyingStar, 33, "FlyingStar"},
        {ItemId::AppleJuce, 41, "AppleJuce"},
        {ItemId::FichAndChips, 48, "FichAndChips"},
        {ItemId::LockedCellMarker, 54, "LockedCellMarker"},
        {ItemId::TomatoPlant, 73, "TomatoPlant"},
        {ItemId::Sheriff, 1000, "Sheriff"},
        {ItemId::Cat, 1004, "Cat"},
    };
    for (auto [id, value, name] : cases)
    {
        EXPECT_EQ(static_cast<int32_t>(id), value) << name;
        EXPECT_EQ(ItemIdToName(id), name);
        EXPECT_EQ(TryParseItemIdName(name), id) << name;
    }
}

TEST(ItemIdTest, EveryValueRoundTripsThroughItsText)
{
    // Picks values on both sides of the named blocks, 0 to 73 and 1000 to 1004, and both ends of
    // the 32-bit range. Unnamed ones travel as decimal text, as 74 does below.
    for (int32_t v : {-1, 0, 37, 73, 74, 500, 999, 1000, 1004, 1005, INT32_MIN, INT32_MAX})
    {
        auto id = static_cast<ItemId>(v);
        EXPECT_EQ(TryParseItemId(ItemIdToName(id)), id) << v;
    }
    EXPECT_EQ(ItemIdToName(static_cast<ItemId>(74)), "74");
    EXPECT_FALSE(IsNamedItemId(static_cast<ItemId>(74)));
    EXPECT_TRUE(IsNamedItemId(ItemId::Crystal));
}

TEST(ItemIdTest, NamedKindsAreUniqueAndComplete)
{
    std::set<std::string> names;
    for (ItemId id : AllItemIds())
    {
        // The insert reports false for a name already seen, which exposes duplicates.
        EXPECT_TRUE(names.insert(ItemIdToName(id)).second) << ItemIdToName(id);
    }
    EXPECT_EQ(names.size(), 74u + 5u); // 0..73 and the five characters
}

TEST(ItemIdTest, ParsingRejectsWhatIsNotAName)
{
    // Case, spaces and extra letters count, a number must fill the whole text, and the last one
    // exceeds 32 bits.
    for (const char* text : {"", "log", "Log ", " Log", "Logs", "12abc", "+", "99999999999"})
    {
        EXPECT_FALSE(TryParseItemId(text).has_value()) << '"' << text << '"';
    }
    // Authored content must use names; numbers are for saved keys of unnamed values only.
    EXPECT_FALSE(TryParseItemIdName("3").has_value());
    EXPECT_EQ(TryParseItemId("3"), ItemId::Coin);
}

TEST(ItemIdTest, HouseAndSenderNames)
{
    EXPECT_EQ(TryParseHouseIdName("FishFarm"), HouseId::FishFarm);
    EXPECT_EQ(HouseIdToName(HouseId::ChickenCoop), "ChickenCoop");
    // A house without a name is written as its number too.
    EXPECT_EQ(HouseIdToName(static_cast<HouseId>(9)), "9");
    EXPECT_FALSE(TryParseHouseIdName("Barn").has_value());
    EXPECT_EQ(TryParseGameMessageSenderName("SeedBagChest"), GameMessageSender::SeedBagChest);
    EXPECT_FALSE(TryParseGameMessageSenderName("Chest").has_value());
}

TEST(ItemIdTest, DataVersion)
{
    EXPECT_EQ(VersionProvider::Version, "1.07");
}

} // namespace
} // namespace Hearthly::Merge
