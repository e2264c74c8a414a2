/*
 * Pins down how the config records answer lookups: which record wins among duplicates, whether
 * levels count from zero or one, and what comes back when nothing matches. The tests fill the
 * public fields by hand instead of loading files, then call one lookup and compare. Duplicates
 * differ in a single telling value, so the result shows which record was read. The last tests feed
 * scripted draws to the drop chance, which makes its outcome predictable.
 */
#include "Config/ConfigLookups.h"
#include "Config/DropChance.h"
#include "Config/GameConfig.h"
#include "Config/RecipeComponent.h"
#include "Config/CameraConfig.h"
#include "Config/CharactersConfig.h"
#include "Config/ChestsConfig.h"
#include "Config/ItemsInfoConfig.h"
#include "Config/LevelupRewardsConfig.h"
#include "Config/MergeChainConfig.h"
#include "Config/PricesConfig.h"
#include "Config/RemoveTypesConfig.h"
#include "Platform/ScriptedRandom.h"

#include <gtest/gtest.h>

namespace Hearthly::Merge::Config
{
namespace
{

// Builds levels 1 to length of one kind. Positions start at 0, so a non-zero position seen after a
// lookup was written by that lookup.
MergeChain Chain(ItemId id, int length)
{
    MergeChain chain;
    for (int level = 1; level <= length; ++level)
    {
        chain.Chain.push_back({id, level, 0});
    }
    return chain;
}

TEST(MergeChainConfigTest, WindowKeepsTheMatchAmongTheFirstFive)
{
    struct Case
    {
        int Length;
        int Level;
        int FirstLevel; // level of the first entry returned
    };
    // The returned window runs from FirstLevel to the end of the chain. With 12 levels, level 4
    // still starts at 1, levels 5 and 9 start at 5, and levels 10 and 12 start at 9, so level 9 is
    // the fifth entry of its window. A chain of five is returned whole even for level 5, while a
    // chain of six already moves on to 5.
    const Case cases[] = {
        {5, 1, 1}, {5, 5, 1}, {12, 1, 1}, {12, 4, 1}, {12, 5, 5}, {12, 9, 5}, {12, 10, 9}, {12, 12, 9}, {6, 5, 5},
        {6, 4, 1}, {13, 13, 9},
    };
    for (const auto& c : cases)
    {
        MergeChainConfig config;
        config.Chains = {Chain(ItemId::Log, c.Length)};
        auto window = config.GetChainFor(ItemId::Log, c.Level);
        // The lines below dereference the window, so an empty result has to stop the test here.
        ASSERT_TRUE(window.has_value()) << c.Length << "/" << c.Level;
        EXPECT_EQ(window->front().Level, c.FirstLevel) << c.Length << "/" << c.Level;
        EXPECT_EQ(window->back().Level, c.Length) << c.Length << "/" << c.Level;
        // Positions are the places in the whole chain, whatever the window.
        EXPECT_EQ(window->front().PositionInChain, c.FirstLevel);
    }
}

TEST(MergeChainConfigTest, LevelsCountOnlyForLevelledKinds)
{
    MergeChainConfig config;
    MergeChain products;
    // One chain mixes kinds. Apple is found although level 7 is asked for and its entry says 2;
    // Log needs the exact level, so 7 matches but 5 does not, even with 3 and 7 present.
    products.Chain = {{ItemId::Wheat, 1, 0}, {ItemId::Apple, 2, 0}, {ItemId::Log, 7, 0}, {ItemId::Log, 3, 0}};
    config.Chains = {products};

    auto apple = config.GetChainFor(ItemId::Apple, 7);
    ASSERT_TRUE(apple.has_value());
    EXPECT_EQ(apple->size(), 4u);

    auto log7 = config.GetChainFor(ItemId::Log, 7);
    ASSERT_TRUE(log7.has_value());
    auto log5 = config.GetChainFor(ItemId::Log, 5);
    EXPECT_FALSE(log5.has_value());
}

TEST(MergeChainConfigTest, FirstChainWinsAndEveryVisitedChainIsRenumbered)
{
    MergeChainConfig config;
    config.Chains = {Chain(ItemId::Stone, 3), Chain(ItemId::Log, 2), Chain(ItemId::Log, 6)};
    for (auto& chain : config.Chains)
    {
        for (auto& item : chain.Chain)
        {
            // 99 marks a position that no lookup has written yet.
            item.PositionInChain = 99;
        }
    }
    auto window = config.GetChainFor(ItemId::Log, 2);
    ASSERT_TRUE(window.has_value());
    // Two entries identify the second chain; the third also holds Log at level 2 but would give
    // six.
    EXPECT_EQ(window->size(), 2u);
    // This chain holds no Log, yet its positions were rewritten: the lookup changes the config in
    // passing, not just the chain it returns.
    EXPECT_EQ(config.Chains[0].Chain[2].PositionInChain, 3);
    EXPECT_EQ(config.Chains[1].Chain[1].PositionInChain, 2);
    // The search stopped at the second chain; the third keeps its old numbers.
    EXPECT_EQ(config.Chains[2].Chain[0].PositionInChain, 99);
    EXPECT_FALSE(config.GetChainFor(ItemId::Clay, 1).has_value());
}

TEST(ConfigLookupsTest, LevelCountOfAKind)
{
    GameConfig game;
    game.MergableSprites = {{ItemId::Log, {"l1", "l2", "l3"}}, {ItemId::ObstacleWood1, {"a", "b"}},
                            {ItemId::ChestWood, {"c1", "c2"}}};
    game._obstacles = {{ItemId::ObstacleWood1, {}, "bush"}};
    ChestsConfig chests;
    // ChestWood gets three grades here against two level sprites above, so the expected 2 tells
    // which source was used. Jug has no sprites and falls back to its single grade.
    chests._chests = {{ItemId::ChestWood, {{"w1", {}}, {"w2", {}}, {"w3", {}}}}, {ItemId::Jug, {{"j1", {}}}}};

    const std::pair<ItemId, int32_t> cases[] = {
        {ItemId::Log, 3},
        {ItemId::ObstacleWood1, 1}, // an obstacle has one level even with level sprites
        {ItemId::ChestWood, 2},     // level sprites come before chest grades
        {ItemId::Jug, 1},
        {ItemId::Clay, 0},
    };
    for (auto [kind, levels] : cases)
    {
        EXPECT_EQ(ConfigLookups::GetTileLevels(game, chests, kind), levels) << ItemIdToName(kind);
    }
}

TEST(ConfigLookupsTest, FirstRecordWins)
{
    GameConfig game;
    Workshop first;
    first.Id = ItemId::LogClearingWorkshop;
    first.ResourceId = ItemId::Log;
    first.ReadySprite = "first";
    // A copy that differs in ReadySprite alone, so that field reveals which of the two records a
    // lookup returned.
    Workshop second = first;
    second.ReadySprite = "second";
    game.Workshops = {first, second};
    ASSERT_NE(ConfigLookups::FindWorkshop(game, ItemId::LogClearingWorkshop), nullptr);
    EXPECT_EQ(ConfigLookups::FindWorkshop(game, ItemId::LogClearingWorkshop)->ReadySprite, "first");
    EXPECT_TRUE(ConfigLookups::HasWorkshopForResource(game, ItemId::Log));
    EXPECT_FALSE(ConfigLookups::HasWorkshopForResource(game, ItemId::Stone));
    EXPECT_EQ(ConfigLookups::FindObstacle(game, ItemId::ObstacleClay1), nullptr);
    // The workshops use Log, but MergableSprites was left empty, and this lookup goes by that
    // list.
    EXPECT_EQ(game.GetMergableSpritesConfig(ItemId::Log), nullptr);
}

TEST(ItemsInfoConfigTest, LevelEntries)
{
    ItemsInfoConfig config;
    config._itemsInfoList = {{ItemId::Log, "Items/Log", {{"c1", "t1"}, {"c2", "t2"}, {"c3", "t3"}}},
                             {ItemId::Log, "Items/Other", {{"x", "y"}}}};
    // Levels count from 1, and 0 is answered like 1. Level 4 lies past the three entries and gives
    // null, as does -1. The caption "c1" also shows that the second Log record, whose caption is
    // "x", is passed over.
    const std::pair<int32_t, const char*> cases[] = {{0, "c1"}, {1, "c1"}, {3, "c3"}, {4, nullptr}, {-1, nullptr}};
    for (auto [level, caption] : cases)
    {
        const ItemInfo* info = config.GetItemInfo(ItemId::Log, level);
        if (caption == nullptr)
        {
            EXPECT_EQ(info, nullptr) << level;
        }
        else
        {
            ASSERT_NE(info, nullptr) << level;
            EXPECT_EQ(info->CaptionKey, caption);
        }
    }
    EXPECT_EQ(config.GetItemInfo(ItemId::Stone, 1), nullptr);
    EXPECT_EQ(config.GetItemInfoKey(ItemId::Log), "Items/Log");
    // An unconfigured kind gives an empty key instead of failing.
    EXPECT_EQ(config.GetItemInfoKey(ItemId::Stone), "");
}

TEST(RemoveTypesConfigTest, EveryRemovalHasItsIcon)
{
    RemoveTypesConfig config;
    config._saleSprite = "sale";
    config._trashSprite = "trash";
    config._unpackSprite = "unpack";
    config._profileSprite = "profile";
    config._storageButton = "storage";
    // Raw numbers are cast so that values outside 0 to 4 can be tried too; 5, 9 and -1 get the
    // sale sprite.
    const std::pair<int32_t, const char*> cases[] = {{0, "sale"},    {1, "trash"},   {2, "unpack"}, {3, "profile"},
                                                     {4, "storage"}, {5, "sale"},    {9, "sale"},   {-1, "sale"}};
    for (auto [type, sprite] : cases)
    {
        EXPECT_EQ(config.GetRemoveTypeSprite(static_cast<RemoveType>(type)), sprite) << type;
    }
}

TEST(PricesConfigTest, KindAndLevelMustBothMatch)
{
    PricesConfig config;
    // Log at level 2 is priced twice; the expected 12 shows that the earlier entry wins over 99.
    config._itemPrices = {{ItemId::Log, 1, 5}, {ItemId::Log, 2, 12}, {ItemId::Log, 2, 99}, {ItemId::Apple, 1, 3}};
    EXPECT_EQ(config.GetPriceFor(ItemId::Log, 2), 12);
    EXPECT_EQ(config.GetPriceFor(ItemId::Log, 3), std::nullopt);
    EXPECT_EQ(config.GetPriceFor(ItemId::Apple, 1), 3);
    // The level is compared even for kinds without levels.
    EXPECT_EQ(config.GetPriceFor(ItemId::Apple, 0), std::nullopt);
}

TEST(LevelupRewardsConfigTest, IndexedFromZeroAndEmptyPastTheList)
{
    LevelupRewardsConfig config;
    // The entries hold one and two rewards, so the list size shows which index was read.
    config.LevelsRewards = {{{{ItemId::Coin, 2, 1}}}, {{{ItemId::Gem, 1, 1}, {ItemId::Log, 3, 2}}}};
    ASSERT_EQ(config.GetRewards(0).size(), 1u);
    EXPECT_EQ(config.GetRewards(0)[0].ItemId, ItemId::Coin);
    EXPECT_EQ(config.GetRewards(1).size(), 2u);
    EXPECT_TRUE(config.GetRewards(2).empty());
    EXPECT_TRUE(config.GetRewards(-1).empty());
}

TEST(CharactersConfigTest, FirstRecordOfTheCharacter)
{
    CharactersConfig config;
    config.Characters = {{nullptr, ItemId::Dog, {}, 100}, {nullptr, ItemId::Dog, {}, 200}, {nullptr, ItemId::Cat, {}, 300}};
    // The records are created with a null back pointer. Linking comes after the list is filled and
    // stores the address of this config object in them.
    config.LinkCharacters();
    ASSERT_NE(config.GetConfigFor(ItemId::Dog), nullptr);
    EXPECT_EQ(config.GetConfigFor(ItemId::Dog)->TimeToStarve, 100);
    EXPECT_EQ(config.GetConfigFor(ItemId::Cat)->_charactersConfig, &config);
    EXPECT_EQ(config.GetConfigFor(ItemId::Cow), nullptr);
}

TEST(RecordsTest, Defaults)
{
    TaskResource resource;
    EXPECT_EQ(resource.ItemId, ItemId::Log);
    EXPECT_EQ(resource.Count, 1);
    EXPECT_EQ(resource.Level, 1);
    // Components are equal only when kind and count both are.
    EXPECT_EQ((RecipeComponent{ItemId::Milk, 2}), (RecipeComponent{ItemId::Milk, 2}));
    EXPECT_NE((RecipeComponent{ItemId::Milk, 2}), (RecipeComponent{ItemId::Milk, 3}));
    EXPECT_NE((RecipeComponent{ItemId::Milk, 2}), (RecipeComponent{ItemId::Egg, 2}));
}

TEST(CameraConfigTest, ZoomLimitsFollowTheOrientation)
{
    CameraConfig camera;
    camera._minZoom = 3;
    camera._maxZoom = 8;
    camera._minZoomPortrait = 4;
    camera._maxZoomPortrait = 10;
    // IsLandscape is not set yet, and the portrait limit applies.
    EXPECT_FLOAT_EQ(camera.MinZoom(), 4);
    bool landscape = true;
    // Captured by reference, so the later change to landscape reaches the next call: the
    // orientation is asked for at each reading, not remembered.
    camera.IsLandscape = [&landscape] { return landscape; };
    EXPECT_FLOAT_EQ(camera.MinZoom(), 3);
    EXPECT_FLOAT_EQ(camera.MaxZoom(), 8);
    landscape = false;
    EXPECT_FLOAT_EQ(camera.MaxZoom(), 10);
}

TEST(DropChanceTest, UnitIsCreatedWhenTheDrawIsAtMostTheChance)
{
    struct Case
    {
        float Chance;
        float Draw;
        bool Created;
    };
    // The comparison includes equality: a draw of 0.5 passes a chance of 0.5 while 0.5001 fails.
    // For the same reason a chance of 0 still creates a unit when the draw is exactly 0.
    const Case cases[] = {
        {1.0f, 1.0f, true}, {0.0f, 0.0f, true}, {0.0f, 0.001f, false}, {0.5f, 0.5f, true}, {0.5f, 0.5001f, false},
    };
    for (const auto& c : cases)
    {
        Platform::ScriptedRandom random({}, {c.Draw});
        EXPECT_EQ(DropChance::IsUnitCreated(c.Chance, random), c.Created) << c.Chance << " vs " << c.Draw;
    }
}

TEST(DropChanceTest, EachUnitIsDrawnSeparately)
{
    // With a chance of 0.5, the draws 0.1 and 0.3 create a unit and 0.9 and 0.6 do not, which
    // makes 2 out of 4. The call count rules out one draw deciding for the whole drop.
    Platform::ScriptedRandom random({}, {0.1f, 0.9f, 0.3f, 0.6f});
    DropResource drop{ItemId::Log, 4, 1, 0.5f};
    EXPECT_EQ(DropChance::CreatedUnits(drop, random), 2);
    EXPECT_EQ(random.Value01Calls(), 4);
    EXPECT_TRUE(random.Failures().empty());
}

} // namespace
} // namespace Hearthly::Merge::Config
