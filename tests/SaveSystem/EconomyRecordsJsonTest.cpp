/*
 * Checks the JSON in which houses, pots and feeding are saved, and the way back. Write turns live
 * objects into text, Read turns the text into plain states or no value at all, and Apply puts a
 * text into a live service. EconomyRecordsTest supplies the world and the houses, and the pot and
 * feeding fixtures build their own systems on top of it. Each record has a round trip and a list
 * of malformed texts, which must log one error and leave the live objects as they were.
 */
#include "Buildings/BuildingsService.h"
#include "Config/HousesConfig.h"
#include "Config/ScriptableObjectCharactersConfig.h"
#include "Config/ScriptableObjectRecipiesConfig.h"
#include "CookingSystem/CookingSystem.h"
#include "FeedingSystem/CharactersFeedingSystem.h"
#include "GameModel/IMergable.h"
#include "GameModel/IPot.h"
#include "GridItemsAppearenceChecker/GridItemsAppearenceChecker.h"
#include "Platform/Json.h"
#include "Platform/Localisation.h"
#include "SaveSystem/BuildingsRecordJson.h"
#include "SaveSystem/FeedingRecordJson.h"
#include "SaveSystem/PotsRecordJson.h"
#include "SelectionManager/SelectionManager.h"
#include "Support/FakeStorehouse.h"
#include "Support/GameModelFixture.h"

#include "Analytics/LogAnalytics.h"
#include "EconomyConfigs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Hearthly::Merge::Save
{
namespace
{

using Platform::LocalDateTime;
using Testing::GameModelWorld;
using ::testing::ElementsAre;

// The last argument is the offset in minutes, so this moment is written as
// 2024-03-05T12:00:00+01:00 in the expected texts below.
const LocalDateTime Noon = *LocalDateTime::FromParts(2024, 3, 5, 12, 0, 0, 0, 60);

// Common base of the record tests. Members are built in the order they stand and destroyed in
// reverse, so World comes first: the services after it, here and in the derived fixtures, are
// constructed from its parts.
class EconomyRecordsTest : public ::testing::Test
{
protected:
    GameModelWorld World;
    Platform::Localisation texts;
    Config::HousesConfig housesConfig = Testing::MakeHouses();
    BuildingsService houses{housesConfig, World.Loop, World.Clock, texts, World.Log};
};

// --- Buildings_1.07 ---

TEST_F(EconomyRecordsTest, HousesAreWrittenCompactlyInTheirOrderAndReadBack)
{
    auto* cow = houses.Find(HouseId::CowFarm);
    cow->SetLevel(8);
    // SetModel takes a whole model, so the current state, level 8 included, is copied first and
    // then only the progress and the time are changed.
    BuildingModel state;
    state.CopyStateFrom(cow->Model());
    state.GenerationProgress1 = 300;
    state.GenerationProgress2 = 12.5f;
    state.SaveTime = World.Clock.LocalNow();
    cow->SetModel(state);
    auto upgrade = houses.Find(HouseId::Storage)->LevelUp(40, 1, 0);

    const std::string text = BuildingsRecordJson::Write(houses.Houses(), Noon);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    // ordered_json keeps members in the order of the text, where plain json would sort them by
    // name. The dump compared below therefore also checks the order in which they were written.
    auto json = nlohmann::ordered_json::parse(text);
    ASSERT_EQ(json.size(), 5u);
    // Progress values keep a decimal even when whole, as in 300.0, while the level and the
    // remaining time are integers.
    EXPECT_EQ(json[3].dump(), "{\"_houseId\":3,\"IsBuildCompleted\":false,\"IsBuildingInProgress\":false,"
                              "\"CurrentLevel\":8,\"RemainingUpgradeTime\":0,\"SaveTime\":\"2024-03-05T12:00:00+01:00\","
                              "\"GenerationProgress1\":300.0,\"GenerationProgress2\":12.5,\"GenerationProgress3\":0.0}");
    // Position and id are separate things: id 4 stands at index 2, and the cow farm, id 3, at
    // index 3. The record follows the order of the house list, not the ids.
    EXPECT_EQ(json[2]["_houseId"], 4) << "FishFarm is third";
    // This looks at the live house, not at the text: Write also sets SaveTime on the models it is
    // given, replacing the clock's time set above.
    EXPECT_EQ(cow->Model().SaveTime, Noon) << "the record is stamped with the moment of writing";

    auto read = BuildingsRecordJson::Read(text, World.Log);
    ASSERT_TRUE(read.has_value());
    ASSERT_EQ(read->size(), 5u);
    const auto& back = (*read)[3];
    EXPECT_EQ(back._houseId, HouseId::CowFarm);
    EXPECT_EQ(back.CurrentLevel, 8);
    EXPECT_EQ(back.GenerationProgress2, 12.5f);
    EXPECT_EQ(back.SaveTime, Noon);
    // Storage stands at index 1. Its upgrade was started with 40 s and the clock has not been
    // moved since, so all 40 are left.
    EXPECT_TRUE((*read)[1].IsBuildingInProgress);
    EXPECT_EQ((*read)[1].RemainingUpgradeTime, 40);
    EXPECT_TRUE(World.Log.Errors().empty());
}

TEST_F(EconomyRecordsTest, AppliedHousesCatchUpTheTimeSinceTheRecordWasWritten)
{
    houses.Find(HouseId::ChickenCoop)->SetLevel(1);
    // Stamped with the world's own clock instead of Noon. Apply is given no time of its own, so
    // the time away is measured from this stamp to the clock of the restored service.
    const std::string text = BuildingsRecordJson::Write(houses.Houses(), World.Clock.LocalNow());
    GameModelWorld later;
    // Advance counts in milliseconds: 120'000 is 120 s, which come back below as a progress of
    // 120.0, one for each second.
    later.Clock.Advance(120'000);
    BuildingsService restored{housesConfig, later.Loop, later.Clock, texts, later.Log};
    // Same start date in both worlds, so the restart is 120 s later.
    ASSERT_TRUE(BuildingsRecordJson::Apply(text, restored, later.Log));
    EXPECT_EQ(restored.Find(HouseId::ChickenCoop)->CurrentLevel(), 1);
    EXPECT_EQ(restored.Find(HouseId::ChickenCoop)->GenerationProgress1(), 120.0f);
}

TEST_F(EconomyRecordsTest, MalformedHouseRecordsAreRejectedWithOneLineAndChangeNothing)
{
    // The faults run from text that is no JSON, through a wrong outer type and entries that are no
    // objects, to single members: an id given by name, an unknown id 9, a level too large or with
    // a fraction, a negative progress. The last text has a good first entry and two bad ones after
    // it, and one line is still expected, so errors are counted per record, not per entry.
    const std::vector<std::string> cases{
        "",
        "not json",
        "{}",
        "[1]",
        "[{\"_houseId\":\"CowFarm\"}]",
        "[{\"_houseId\":9}]",
        "[{\"CurrentLevel\":1e20}]",
        "[{\"CurrentLevel\":2.5}]",
        "[{\"IsBuildCompleted\":\"yes\"}]",
        "[{\"SaveTime\":\"yesterday\"}]",
        "[{\"GenerationProgress1\":-1.0}]",
        "[{\"GenerationProgress2\":[]}]",
        "[{\"_houseId\":0},{\"RemainingUpgradeTime\":null},{\"CurrentLevel\":{}}]",
    };
    for (const auto& text : cases)
    {
        // Errors pile up in the log, so it is emptied for each case; otherwise the count of one
        // would hold only for the first.
        World.Log.Clear();
        EXPECT_FALSE(BuildingsRecordJson::Apply(text, houses, World.Log)) << text;
        EXPECT_EQ(World.Log.Errors().size(), 1u) << text;
        // EXPECT does not stop the test, so the first line is read only if there is one.
        if (!World.Log.Errors().empty())
        {
            EXPECT_THAT(World.Log.Errors()[0], ::testing::StartsWith("Unable to read Buildings_1.07: ")) << text;
        }
        // The same houses serve all the cases and none has been levelled yet, so a level other
        // than 0 means that a rejected text got through in part.
        for (auto* house : houses.Houses())
        {
            EXPECT_EQ(house->CurrentLevel(), 0) << text;
        }
    }
    // Missing members keep their defaults; that is no fault.
    World.Log.Clear();
    EXPECT_TRUE(BuildingsRecordJson::Apply("[{\"_houseId\":0,\"CurrentLevel\":3}]", houses, World.Log));
    EXPECT_EQ(houses.Houses()[0]->CurrentLevel(), 3);
    EXPECT_TRUE(World.Log.Errors().empty());
}

// --- Pots_1.07 ---

class PotsRecordTest : public EconomyRecordsTest
{
protected:
    // Three columns by two rows: the test with ingredients puts them in row 1 and the pot in cell
    // (0,0).
    PotsRecordTest() { World.AddCells(3, 2); }

    Config::ScriptableObjectRecipiesConfig recipes = Testing::MakeRecipes();
    Testing::FakeStorehouse storehouse;
    SelectionManager selection;
    // The link between the two sides: the cooking system puts its pots in here, and
    // PotsRecordJson::Write takes them from here.
    PotsModel pots;
    CookingSystem cooking{World.Factories.CellItems, World.Board, storehouse, selection, recipes,
                          World.GameMessageService, pots, World.Loop, World.Clock, World.Log};
};

TEST_F(PotsRecordTest, APotIsWrittenWithItsContentsByKindNameAndReadBackAsFreshItems)
{
    auto apple1 = World.Place({0, 1, 0}, ItemId::Apple);
    auto apple2 = World.Place({1, 1, 0}, ItemId::Apple);
    auto egg = World.Place({2, 1, 0}, ItemId::Egg);
    // Two apples and one egg are exactly what the omelette recipe asks for. Its cook time of 90 s
    // shows up again below as a RemainUpgradeTime of 90.
    auto pot = cooking.CreatePot(World.CellAt({0, 0, 0}), {apple1, apple2, egg});
    ASSERT_NE(pot, nullptr);
    cooking.StartCooking(pot);

    const std::string text = PotsRecordJson::Write(pots);
    // Unlike the houses, pots are written over several lines, indented by two spaces a level.
    EXPECT_NE(text.find("\n  {\n    \"_startCookingTime\""), std::string::npos) << text;
    auto json = nlohmann::ordered_json::parse(text);
    ASSERT_EQ(json.size(), 1u);
    const auto& saved = json[0];
    std::vector<std::string> members;
    for (const auto& [name, value] : saved.items())
    {
        members.push_back(name);
    }
    EXPECT_THAT(members, ElementsAre("_startCookingTime", "Elements", "PotCellItem", "Recipe", "IsCooking",
                                     "SpeedupPrice", "RemainUpgradeTime"));
    // Items are grouped under the name of their kind, so both apples share one key, whose list
    // then has two entries.
    std::vector<std::string> kinds;
    for (const auto& [name, value] : saved["Elements"].items())
    {
        kinds.push_back(name);
    }
    EXPECT_THAT(kinds, ElementsAre("Apple", "Egg"));
    EXPECT_EQ(saved["Elements"]["Apple"].size(), 2u);
    EXPECT_FALSE(saved["Elements"]["Apple"][0].contains("$type")) << "items in a list carry no tag";
    EXPECT_EQ(saved["PotCellItem"]["$type"], "Hearthly.Merge.CellItem, GameModel");
    // Within the recipe, kinds are numbers instead of names: 29 is the apple, 53 the egg and 40
    // the omelette.
    EXPECT_EQ(saved["Recipe"].dump(),
              "{\"Components\":[{\"ItemId\":29,\"Count\":2},{\"ItemId\":53,\"Count\":1}],\"CookTime\":90.0,"
              "\"Price\":16.5,\"Result\":40}");
    EXPECT_EQ(saved["IsCooking"], true);
    EXPECT_EQ(saved["RemainUpgradeTime"], 90);

    auto read = PotsRecordJson::Read(text, World.Factories.CellItems, World.Log);
    ASSERT_TRUE(read.has_value()) << World.Log.Errors().front();
    ASSERT_EQ(read->size(), 1u);
    const auto& state = (*read)[0];
    EXPECT_EQ(state._startCookingTime, pot->StartCookingTime());
    ASSERT_EQ(state.Elements.size(), 2u);
    EXPECT_EQ(state.Elements[0].Id, ItemId::Apple);
    ASSERT_EQ(state.Elements[0].Items.size(), 2u);
    EXPECT_NE(state.Elements[0].Items[0], apple1) << "a fresh copy";
    // Read makes new items with the factory it is given, so they are compared by their attributes
    // and not by pointer.
    EXPECT_EQ(Testing::AttributeNames(*state.Elements[0].Items[0]), Testing::AttributeNames(*apple1));
    ASSERT_NE(state.PotCellItem, nullptr);
    EXPECT_TRUE(state.PotCellItem->HasAttribute<IPot>());
    ASSERT_TRUE(state.Recipe.has_value());
    EXPECT_EQ(state.Recipe->Components, recipes._recipies[0].Components);
    EXPECT_EQ(state.Recipe->Price, 16.5f);
    EXPECT_TRUE(state.IsCooking);

    // Written again, the read pot gives the same text.
    PotsModel copy;
    // Comparing the whole text also covers values that are not checked one by one above, such as
    // SpeedupPrice.
    copy.SetPots({std::make_shared<Pot>(World.Loop, World.Clock, state)});
    EXPECT_EQ(PotsRecordJson::Write(copy), text);
}

TEST_F(PotsRecordTest, AMergableLevelSurvivesAndNoPotIsAnEmptyList)
{
    EXPECT_EQ(PotsRecordJson::Write(pots), "[]");
    auto log = World.Factories.CellItems.CreateCellItem(ItemId::Log, 3);
    // A pot without a cell or ingredients, to which the log is added by hand. Nothing cooks in it,
    // so the recipe has to read back as an empty optional.
    auto pot = cooking.CreatePot(nullptr, {});
    pot->AddItem(log);
    auto read = PotsRecordJson::Read(PotsRecordJson::Write(pots), World.Factories.CellItems, World.Log);
    ASSERT_TRUE(read.has_value());
    const auto& item = (*read)[0].Elements[0].Items[0];
    ASSERT_NE(item->GetAttribute<IMergable>(), nullptr);
    EXPECT_EQ(item->GetAttribute<IMergable>()->Level(), 3);
    EXPECT_FALSE((*read)[0].Recipe.has_value());
}

TEST_F(PotsRecordTest, MalformedPotRecordsAreRejectedWithOneLineAndChangeNothing)
{
    // Besides wrong types, these hold contradictions and impossible values: id 53, an egg, listed
    // under Apple, a kind called Unicorn, a negative cook time, a result of -3, and a pot that
    // claims to cook but has no recipe. IsCooking given as 1 is refused too, since a number does
    // not stand in for a boolean.
    const std::vector<std::string> cases{
        "",
        "[",
        "{\"Elements\":{}}",
        "[true]",
        "[{\"_startCookingTime\":\"soon\"}]",
        "[{\"Elements\":[]}]",
        "[{\"Elements\":{\"Unicorn\":[{\"Id\":29,\"Attributes\":[]}]}}]",
        "[{\"Elements\":{\"Apple\":[{\"Id\":53,\"Attributes\":[]}]}}]",
        "[{\"Elements\":{\"Apple\":[{\"Id\":99999}]}}]",
        "[{\"Elements\":{\"Apple\":[{\"Attributes\":[]}]}}]",
        "[{\"Elements\":{\"Apple\":{\"Id\":29}}}]",
        "[{\"Recipe\":{\"Components\":[{\"ItemId\":29,\"Count\":\"two\"}],\"CookTime\":5.0,\"Result\":40}}]",
        "[{\"Recipe\":{\"Components\":[],\"CookTime\":-5.0,\"Result\":40}}]",
        "[{\"Recipe\":{\"Components\":[],\"CookTime\":5.0,\"Result\":-3}}]",
        "[{\"IsCooking\":true}]",
        "[{\"PotCellItem\":{\"Id\":\"Pot\"}}]",
        "[{\"IsCooking\":1}]",
    };
    for (const auto& text : cases)
    {
        World.Log.Clear();
        EXPECT_FALSE(PotsRecordJson::Apply(text, cooking, World.Factories.CellItems, World.Log)) << text;
        EXPECT_EQ(World.Log.Errors().size(), 1u) << text;
        if (!World.Log.Errors().empty())
        {
            EXPECT_THAT(World.Log.Errors()[0], ::testing::StartsWith("Unable to read Pots_1.07: ")) << text;
        }
        // No pot is created in this test, so one found here could only come from a rejected text.
        EXPECT_TRUE(pots.Pots().empty()) << text;
    }
}

// --- FeedingSystem ---

class FeedingRecordTest : public EconomyRecordsTest
{
protected:
    Config::ScriptableObjectCharactersConfig characters = Testing::MakeCharacters();
    GridItemsAppearence::GridItemsAppearenceChecker appearence{World.Board};
    LogAnalytics analytics{World.Log};
    // Constructed from the three members above, so it has to stay after them.
    CharactersFeedingSystem feeding{characters, appearence, analytics, World.Board, World.GameMessageService,
                                    World.Loop, World.Random, World.Log};
};

TEST_F(FeedingRecordTest, CharactersAreWrittenCompactlyAndTheirCountdownAndDishReadBack)
{
    auto* sheriff = feeding.GetModel(ItemId::Sheriff);
    sheriff->SetTimeToStarve(42);
    sheriff->SetDish(characters.Characters[0].Dishes[0]);
    // The dish asks for one bread, so this feed is enough to make its rewards due: the record has
    // IsRewardsTaken false for the sheriff and true for the dog, which was left alone. Feeding
    // does not touch the countdown, which stays at 42.
    feeding.FeedCharacter(ItemId::Sheriff, ItemId::Bread, 1);

    const std::string text = FeedingRecordJson::Write(feeding, Noon);
    // The literal fixes the compact form, the member order and the numbers of the kinds: 38 is
    // bread and 3 the coin, here two coins of level 3. The countdown is written twice, under both
    // of its names.
    EXPECT_EQ(text,
              "[{\"_currentTimeToStarve\":42,\"SaveTime\":\"2024-03-05T12:00:00+01:00\",\"IsRewardsTaken\":false,"
              "\"CurrentTimeToStarve\":42,\"CurrentDish\":{\"ItemId\":38,\"Count\":1,\"Rewards\":[{\"ItemId\":3,"
              "\"Count\":2,\"Level\":3}]},\"IsHungry\":false},"
              "{\"_currentTimeToStarve\":100,\"SaveTime\":\"2024-03-05T12:00:00+01:00\",\"IsRewardsTaken\":true,"
              "\"CurrentTimeToStarve\":100,\"CurrentDish\":null,\"IsHungry\":false}]");

    auto read = FeedingRecordJson::Read(text, World.Log);
    ASSERT_TRUE(read.has_value());
    ASSERT_EQ(read->size(), 2u);
    EXPECT_EQ((*read)[0]._currentTimeToStarve, 42);
    EXPECT_EQ((*read)[0].SaveTime, Noon);
    ASSERT_TRUE((*read)[0].CurrentDish.has_value());
    EXPECT_EQ((*read)[0].CurrentDish->ItemId, ItemId::Bread);
    EXPECT_EQ((*read)[0].CurrentDish->Rewards, characters.Characters[0].Dishes[0].Rewards);
    EXPECT_FALSE((*read)[1].CurrentDish.has_value()) << "null is no dish";

    // Applied 30 s after it was written.
    CharactersFeedingSystem restored{characters, appearence, analytics, World.Board, World.GameMessageService,
                                     World.Loop, World.Random, World.Log};
    // The 30 s come off both countdowns: 42 - 30 = 12 for the sheriff and 100 - 30 = 70 for the
    // dog. A second feeding system takes the record, so the values can not be left over from the
    // first.
    ASSERT_TRUE(FeedingRecordJson::Apply(text, restored, Noon.AddSeconds(30), World.Log));
    EXPECT_EQ(restored.GetModel(ItemId::Sheriff)->CurrentTimeToStarve(), 12);
    EXPECT_EQ(restored.GetModel(ItemId::Dog)->CurrentTimeToStarve(), 70);
    EXPECT_EQ(restored.GetModel(ItemId::Sheriff)->CurrentDish()->ItemId, ItemId::Bread);
    EXPECT_FALSE(restored.GetModel(ItemId::Sheriff)->IsRewardsTaken()) << "the fed sheriff's rewards still wait";
    EXPECT_TRUE(restored.GetModel(ItemId::Dog)->IsRewardsTaken());
}

TEST_F(FeedingRecordTest, MalformedFeedingRecordsAreRejectedWithOneLineAndChangeNothing)
{
    // Among these, 99999999999 does not fit a 32-bit integer, month 13 makes no date, a dish has
    // to name its ItemId, and the kind of a reward must be a number, not the name Coin.
    const std::vector<std::string> cases{
        "",
        "nul",
        "{\"_currentTimeToStarve\":5}",
        "[[]]",
        "[{\"_currentTimeToStarve\":\"5\"}]",
        "[{\"_currentTimeToStarve\":99999999999}]",
        "[{\"SaveTime\":12}]",
        "[{\"SaveTime\":\"2024-13-01T00:00:00\"}]",
        "[{\"CurrentDish\":7}]",
        "[{\"CurrentDish\":{\"Count\":1}}]",
        "[{\"CurrentDish\":{\"ItemId\":38,\"Rewards\":{}}}]",
        "[{\"CurrentDish\":{\"ItemId\":38,\"Rewards\":[{\"ItemId\":\"Coin\"}]}}]",
    };
    for (const auto& text : cases)
    {
        World.Log.Clear();
        EXPECT_FALSE(FeedingRecordJson::Apply(text, feeding, Noon, World.Log)) << text;
        EXPECT_EQ(World.Log.Errors().size(), 1u) << text;
        if (!World.Log.Errors().empty())
        {
            EXPECT_THAT(World.Log.Errors()[0], ::testing::StartsWith("Unable to read FeedingSystem: ")) << text;
        }
        // 100 s and no dish are what every character starts with here, so a difference in either
        // means that a rejected text was applied in part.
        for (auto* model : feeding.Characters())
        {
            EXPECT_EQ(model->CurrentTimeToStarve(), 100) << text;
            EXPECT_FALSE(model->CurrentDish().has_value()) << text;
        }
    }
}

} // namespace
} // namespace Hearthly::Merge::Save
