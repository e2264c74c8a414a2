/*
 * Checks six save records against the live services they belong to: each one reads a stored text
 * into its service and writes the service's state back as text. A shared fixture builds the board,
 * the services and the records on a manual clock, and a table pairs each record with its expected
 * key and a sample text. The first two tests go through that table with reads and writes at one
 * fixed moment, so that no time passes between them and the texts can be compared exactly. The
 * last test never reads a sample; it acts on the services directly and collects the keys of the
 * records that announce a change.
 */
#include "BonusManager/BonusManager.h"
#include "Buildings/BuildingsService.h"
#include "CookingSystem/CookingSystem.h"
#include "FeedingSystem/CharactersFeedingSystem.h"
#include "GridItemsAppearenceChecker/GridItemsAppearenceChecker.h"
#include "Hearthly.AdsSystem/AndroidAdsSystem.h"
#include "Hearthly.AdsSystem/SimulatedAdsService.h"
#include "Platform/Localisation.h"
#include "PurchaseSystem/PurchaseLedger.h"
#include "SaveSystem/AdsSaveRecord.h"
#include "SaveSystem/BonusesSaveRecord.h"
#include "SaveSystem/BuildingsSaveRecord.h"
#include "SaveSystem/FeedingSaveRecord.h"
#include "SaveSystem/PotsSaveRecord.h"
#include "SaveSystem/PurchaseLedgerSaveRecord.h"
#include "SelectionManager/SelectionManager.h"
#include "Support/AnnouncingPurchaser.h"
#include "Support/FakeStorehouse.h"
#include "Support/GameModelFixture.h"

#include "Analytics/LogAnalytics.h"
#include "EconomyConfigs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Hearthly::Merge::Save
{
namespace
{

using Platform::LocalDateTime;

// The last argument is the offset from UTC in minutes, so 60 gives the +01:00 seen in the texts
// below. Their SaveTime values name this same moment: a read and a write at Noon leave a countdown
// such as the 100 of the upgrading house at 100.
const LocalDateTime Noon = *LocalDateTime::FromParts(2024, 3, 5, 12, 0, 0, 0, 60);

// Each record as a saved game holds it (houses: the cow farm at
// level 2, the storage upgrading; a pot cooking an omelette; the sheriff's countdown and dish; a
// coin pack's bonus; two granted purchases; the ads' views of the day).
const char* const OldHouses =
    R"json([{"_houseId":0,"IsBuildCompleted":false,"IsBuildingInProgress":false,"CurrentLevel":0,"RemainingUpgradeTime":0,"SaveTime":"2024-03-05T12:00:00+01:00","GenerationProgress1":0.0,"GenerationProgress2":0.0,"GenerationProgress3":0.0},)json"
    R"json({"_houseId":1,"IsBuildCompleted":false,"IsBuildingInProgress":true,"CurrentLevel":0,"RemainingUpgradeTime":100,"SaveTime":"2024-03-05T12:00:00+01:00","GenerationProgress1":0.0,"GenerationProgress2":0.0,"GenerationProgress3":0.0},)json"
    R"json({"_houseId":4,"IsBuildCompleted":false,"IsBuildingInProgress":false,"CurrentLevel":0,"RemainingUpgradeTime":0,"SaveTime":"2024-03-05T12:00:00+01:00","GenerationProgress1":0.0,"GenerationProgress2":0.0,"GenerationProgress3":0.0},)json"
    R"json({"_houseId":3,"IsBuildCompleted":false,"IsBuildingInProgress":false,"CurrentLevel":2,"RemainingUpgradeTime":0,"SaveTime":"2024-03-05T12:00:00+01:00","GenerationProgress1":0.0,"GenerationProgress2":0.0,"GenerationProgress3":0.0},)json"
    R"json({"_houseId":2,"IsBuildCompleted":false,"IsBuildingInProgress":false,"CurrentLevel":0,"RemainingUpgradeTime":0,"SaveTime":"2024-03-05T12:00:00+01:00","GenerationProgress1":0.0,"GenerationProgress2":0.0,"GenerationProgress3":0.0}])json";
// Unlike the other samples this one is indented by two spaces, and the comparison is exact, so the
// white space is part of what is checked. The parts agree with each other: the recipe asks for two
// of item 29 and one of item 53, which are the two Apple entries and the one Egg entry under
// Elements. Cooking began at Noon, so the 90 left equals the full CookTime.
const char* const OldPots = R"json([
  {
    "_startCookingTime": "2024-03-05T12:00:00+01:00",
    "Elements": {
      "Apple": [
        {
          "Id": 29,
          "IsVisible": false,
          "Attributes": [
            {
              "$type": "Hearthly.Merge.MergableProduct, GameModel"
            },
            {
              "$type": "Hearthly.Merge.Draggable, GameModel"
            },
            {
              "$type": "Hearthly.Merge.StorehouseItem, GameModel"
            }
          ]
        },
        {
          "Id": 29,
          "IsVisible": false,
          "Attributes": [
            {
              "$type": "Hearthly.Merge.MergableProduct, GameModel"
            },
            {
              "$type": "Hearthly.Merge.Draggable, GameModel"
            },
            {
              "$type": "Hearthly.Merge.StorehouseItem, GameModel"
            }
          ]
        }
      ],
      "Egg": [
        {
          "Id": 53,
          "IsVisible": false,
          "Attributes": [
            {
              "$type": "Hearthly.Merge.Mergable, GameModel",
              "Level": 1
            },
            {
              "$type": "Hearthly.Merge.Draggable, GameModel"
            },
            {
              "$type": "Hearthly.Merge.StorehouseItem, GameModel"
            }
          ]
        }
      ]
    },
    "PotCellItem": {
      "$type": "Hearthly.Merge.CellItem, GameModel",
      "Id": 37,
      "IsVisible": false,
      "Attributes": [
        {
          "$type": "Hearthly.Merge.Draggable, GameModel"
        },
        {
          "$type": "Hearthly.Merge.PotAttribute, GameModel"
        }
      ]
    },
    "Recipe": {
      "Components": [
        {
          "ItemId": 29,
          "Count": 2
        },
        {
          "ItemId": 53,
          "Count": 1
        }
      ],
      "CookTime": 90.0,
      "Price": 16.5,
      "Result": 40
    },
    "IsCooking": true,
    "SpeedupPrice": 2,
    "RemainUpgradeTime": 90
  }
])json";
// The two entries cover both forms of CurrentDish, an object with rewards and null. The countdown
// stands twice in each entry, as _currentTimeToStarve and CurrentTimeToStarve, and both have to
// come back with the same number.
const char* const OldFeeding =
    R"json([{"_currentTimeToStarve":42,"SaveTime":"2024-03-05T12:00:00+01:00","IsRewardsTaken":true,"CurrentTimeToStarve":42,"CurrentDish":{"ItemId":38,"Count":1,"Rewards":[{"ItemId":3,"Count":2,"Level":3}]},)json"
    R"json("IsHungry":false},)json"
    R"json({"_currentTimeToStarve":100,"SaveTime":"2024-03-05T12:00:00+01:00","IsRewardsTaken":true,"CurrentTimeToStarve":100,"CurrentDish":null,"IsHungry":false}])json";
// Here Level comes before Count, while the rewards in the feeding text have Count before Level.
// The order of the fields differs from record to record and has to survive a round trip.
const char* const OldBonuses =
    R"json([{"bankItemType":1,"BonusItems":[{"ItemId":3,"Level":2,"Count":3}]}])json";
const char* const OldLedger =
    R"json({"Granted":["GPA.3312-0001","GPA.3312-0002"]})json";
// Both first views lie shortly before Noon, ten minutes and one minute, so they belong to the same
// day as the moment of reading.
const char* const OldAds =
    R"json({"EnergyAdViewsCounter":2,"CoinsAdViewsCounter":1,"FirstEnergyViewTime":"2024-03-05T11:50:00+01:00","FirstCoinViewTime":"2024-03-05T11:59:00+01:00"})json";

// Every service whose record the save system keeps, each with its record, as the game binds them.
class SaveRecordsTest : public ::testing::Test
{
protected:
    // The services and records are members and already exist when this body runs; what is left is
    // to set the stage they work on.
    SaveRecordsTest()
    {
        // The clock is set before the ads start, so that they start at the moment the sample texts
        // speak of.
        World.Clock.SetLocalNow(Noon);
        // The change test needs this room: the pot goes to column 0 of row 0, the two apples and
        // the egg to columns 0 to 2 of row 1.
        World.AddCells(3, 2);
        Ads.Start();
    }
    ~SaveRecordsTest() override
    {
        // The body of a destructor runs before the members are destroyed, so the loop, the clock
        // and the purchaser still exist while these two services are shut down.
        Ads.Dispose();
        Bonuses.Dispose();
    }

    // Declared first because the members below are built from its loop, clock, log and board. C++
    // initialises members in the order of declaration and destroys them in reverse, so the world
    // also outlives them. Moving it down would hand out parts of an object not yet built.
    Testing::GameModelWorld World;
    Platform::Localisation Texts;
    Config::HousesConfig HousesConfig = Testing::MakeHouses();
    BuildingsService Houses{HousesConfig, World.Loop, World.Clock, Texts, World.Log};

    // The recipes, storehouse, selection and pots model stand before the cooking system for the
    // same reason: its initialiser takes all four.
    Config::ScriptableObjectRecipiesConfig Recipes = Testing::MakeRecipes();
    Testing::FakeStorehouse Storehouse;
    SelectionManager Selection;
    PotsModel Pots;
    CookingSystem Cooking{World.Factories.CellItems, World.Board, Storehouse, Selection, Recipes,
                          World.GameMessageService, Pots, World.Loop, World.Clock, World.Log};

    Config::ScriptableObjectCharactersConfig Characters = Testing::MakeCharacters();
    GridItemsAppearence::GridItemsAppearenceChecker Appearence{World.Board};
    LogAnalytics Analytics{World.Log};
    CharactersFeedingSystem Feeding{Characters, Appearence, Analytics, World.Board, World.GameMessageService,
                                    World.Loop, World.Random, World.Log};

    // Stands in for the shop: a purchase made on it reaches the bonus manager below, so the tests
    // can cause a bonus without calling the manager itself.
    Testing::AnnouncingPurchaser Purchaser;
    Bonuses::BonusManager Bonuses{Purchaser};
    PurchaseLedger Ledger;
    Ads::SimulatedAdsService AdsService{World.Loop, World.Log, {5, false}};
    Ads::AndroidAdsSystem Ads{AdsService, World.Loop, World.Clock, World.Log, "1234567"};

    // The records come after the services they are built on, and so are destroyed before them. The
    // pots record also takes the item factory, since its text describes whole items with their ids
    // and attributes.
    BuildingsSaveRecord HousesRecord{Houses, World.Log};
    PotsSaveRecord PotsRecord{Cooking, World.Factories.CellItems, World.Log};
    FeedingSaveRecord FeedingRecord{Feeding, World.Log};
    BonusesSaveRecord BonusesRecord{Bonuses};
    PurchaseLedgerSaveRecord LedgerRecord{Ledger};
    AdsSaveRecord AdsRecord{Ads};

    // One row of the table: a record, the key it must report and a text it must accept.
    struct Saved
    {
        // A reference into the fixture, so a row must not outlive the test. It also lets the loops
        // call Read through a const row, because the const of the row does not reach the object
        // referred to.
        ISaveRecord& Record;
        std::string Key;
        // A record as an earlier version of the game wrote it.
        std::string Text;
    };
    // Builds a new table on each call, but the rows refer to the same six records. What a read
    // leaves in a service is therefore still there for the next call within one test.
    std::vector<Saved> Records()
    {
        return {
            {HousesRecord, "Buildings_1.07", OldHouses},
            {PotsRecord, "Pots_1.07", OldPots},
            {FeedingRecord, "FeedingSystem", OldFeeding},
            {BonusesRecord, "Bonuses_1.07", OldBonuses},
            {LedgerRecord, "Purchases_1.07", OldLedger},
            {AdsRecord, "AdsSystem", OldAds},
        };
    }
};

// Saved games rely on the keys and on the text: an old record is read and written back to the byte.
TEST_F(SaveRecordsTest, AnOldRecordKeepsItsKeyAndIsWrittenBackToTheByte)
{
    // The loop keeps the temporary vector alive until its last turn.
    for (const Saved& saved : Records())
    {
        SCOPED_TRACE(saved.Key);
        EXPECT_EQ(saved.Record.Key(), saved.Key);
        std::string error;
        // An assertion rather than an expectation: a record that refuses its text ends the test
        // here, as comparing what it then writes would say nothing more.
        ASSERT_TRUE(saved.Record.Read(saved.Text, Noon, error)) << error;
        EXPECT_EQ(saved.Record.Write(Noon), saved.Text);
    }
}

// A text that is not the record is refused with its reason, and the service keeps what it had.
TEST_F(SaveRecordsTest, ARefusedTextGivesItsReasonAndChangesNothing)
{
    for (const Saved& saved : Records())
    {
        SCOPED_TRACE(saved.Key);
        std::string error;
        // A good read comes first, so the service holds a known state that differs from a fresh
        // one and a lost value would show up in the comparison below.
        ASSERT_TRUE(saved.Record.Read(saved.Text, Noon, error)) << error;
        // Drops whatever the good read may have logged, so the check after the inner loop sees
        // only what the refused texts cause.
        World.Log.Clear();
        // Four ways to be wrong: no text at all, broken JSON, valid JSON whose array holds a
        // number instead of an object, and a bare number. The third gets past a check that only
        // asks for an array.
        for (const char* text : {"", "{not json", "[1]", "7"})
        {
            SCOPED_TRACE(text);
            // Without this the reason left by the previous text could pass for the reason of this
            // one.
            error.clear();
            EXPECT_FALSE(saved.Record.Read(text, Noon, error));
            EXPECT_FALSE(error.empty());
            // Written after each refusal, so a reader that applied half of a text before giving up
            // would be caught at once.
            EXPECT_EQ(saved.Record.Write(Noon), saved.Text);
        }
        // The streamed part is evaluated only when the expectation fails, so front() is not called
        // on an empty list.
        EXPECT_TRUE(World.Log.Errors().empty()) << "the reasons are the record's, not the game's log: "
                                                 << World.Log.Errors().front();
    }
}

// Each record is saved when its service changes; the ads only when their text changes, and the
// ledger never on its own (its grant writes every record).
TEST_F(SaveRecordsTest, EachRecordIsSavedWhenItsServiceChanges)
{
    // Keys in the order the changes were announced, with repeats when a record announces more than
    // once. The checks therefore look for presence and not for exact counts.
    std::vector<std::string> saved;
    // Declared after the list, so the connections are destroyed before the list their callbacks
    // write to.
    std::vector<Platform::ScopedConnection> connections;
    for (const Saved& record : Records())
    {
        // The key is copied into the callback because the row it comes from goes away with the
        // temporary table when the loop ends. The record itself belongs to the fixture and stays.
        connections.push_back(record.Record.Changed().Subscribe([&saved, key = record.Key] { saved.push_back(key); }));
    }

    Houses.Find(HouseId::CowFarm)->SetLevel(2);
    auto apple1 = World.Place({0, 1, 0}, ItemId::Apple);
    auto apple2 = World.Place({1, 1, 0}, ItemId::Apple);
    auto egg = World.Place({2, 1, 0}, ItemId::Egg);
    // Two apples and one egg are the same ingredients as in the recipe of the sample pot text.
    auto pot = Cooking.CreatePot(World.CellAt({0, 0, 0}), {apple1, apple2, egg});
    ASSERT_NE(pot, nullptr);
    Cooking.StartCooking(pot);
    Feeding.FeedCharacter(ItemId::Sheriff, ItemId::Bread, 1);
    Config::CoinBankItem coins;
    coins.BankItemType = BankItemType::Coins;
    coins.ExtraGifts = {{ItemId::Coin, 2, 3}};
    // The manager is not touched here: it learns of the extra gift through the purchaser, which is
    // the path the game takes.
    Purchaser.BuyCoinsPack(coins);
    Ledger.Add("GPA.3312-0003");
    for (const char* key : {"Buildings_1.07", "Pots_1.07", "FeedingSystem", "Bonuses_1.07"})
    {
        EXPECT_NE(std::find(saved.begin(), saved.end(), key), saved.end()) << key;
    }
    // The ledger did change just above, so this shows that adding a purchase raises no event by
    // itself.
    EXPECT_EQ(std::find(saved.begin(), saved.end(), "Purchases_1.07"), saved.end());

    // The ads tick without a change of their text: no save point; a view counted is one.
    saved.clear();
    // The write comes first, as a save would do it, so the tick that follows finds the model just
    // as it was written.
    AdsRecord.Write(Noon);
    Ads.UpdateTimers();
    EXPECT_EQ(std::count(saved.begin(), saved.end(), "AdsSystem"), 0);
    // Before the two colons the compiler looks only for namespaces and types, so the member named
    // Ads does not hide the namespace. The model is a copy: the edits below reach the service only
    // through SetModel.
    Ads::AdsModel model = Ads.Model();
    ++model.EnergyAdViewsCounter;
    model.FirstEnergyViewTime = Noon;
    Ads.SetModel(model);
    Ads.UpdateTimers();
    // At least one, not exactly one: it is left open whether SetModel or the tick announces the
    // change.
    EXPECT_GE(std::count(saved.begin(), saved.end(), "AdsSystem"), 1);
}

} // namespace
} // namespace Hearthly::Merge::Save
