/*
 * Builds small boards by hand and compares their JSON with the text a board file has to hold.
 * GridJsonWriter writes straight from the live board, while BoardSnapshot copies the board in Take
 * and writes from that copy; both must give the same text. Items start from Fresh, and the tests
 * add or convert attributes on them before placing them in cells. Beyond the full text, the tests
 * cover the empty board, the order of the cells and items written without a type tag.
 */
#include "SaveSystem/GridJsonWriter.h"

#include "GameModel/CellLocker.h"
#include "GameModel/Chest.h"
#include "GameModel/Destroyable.h"
#include "GameModel/Mergable.h"
#include "GameModel/Workshop.h"
#include "Platform/LocalDateTime.h"
#include "SaveSystem/BoardSnapshot.h"
#include "Support/GameModelFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace Hearthly::Merge::Save
{
namespace
{

using Testing::GameModelFixture;

class GridJsonWriterTest : public GameModelFixture
{
protected:
    // Create gives a blank item and Init sets its kind. A log then has no attributes, as the empty
    // list in the last expected cell shows, whereas an apple already has its product attribute.
    std::shared_ptr<CellItem> Fresh(ItemId id)
    {
        auto item = World.Factories.CellItems.Create();
        item->Init(id);
        return item;
    }
};

// Every attribute kind on one small board, written exactly as the board file holds it.
TEST_F(GridJsonWriterTest, WritesEveryAttributeKindInTheBoardFileForm)
{
    // (0,0): empty, opens at level 3.
    World.Board.AddCell({0, 0, 0})->SetOpenLevel(3);

    // (1,0): a log of level 2 that can be dragged and stored.
    auto log = Fresh(ItemId::Log);
    // Attributes are written in the order in which they were added, so swapping these calls would
    // change the text: Mergable, Draggable, StorehouseItem.
    log->MakeMergable();
    log->GetAttribute<Mergable>()->SetLevelDirectly(2);
    log->MakeDraggable();
    log->MakeStorehouseItem();
    World.Place({1, 0, 0}, log);

    // (0,1): a log workshop producing its second step, 75 s left.
    auto workshopItem = Fresh(ItemId::Log);
    // The conversion changes the kind as well: the item starts as a log, Id 0, and is written with
    // Id 59.
    auto workshop = workshopItem->ConvertToWorkshop();
    workshop->SetState(WorkshpoStates::Producing);
    workshop->SetProductionsCounter(1);
    workshop->SetRemainUpgradeTime(75);
    // The fraction counts units of 100 ns: 2'500'000 of them make 0.25 s, written as .25 without
    // trailing zeros. The 60 is the offset in minutes and becomes +01:00.
    workshop->SetSaveTime(*Platform::LocalDateTime::FromParts(2024, 3, 5, 14, 7, 9, 2'500'000, 60));
    World.Place({0, 1, 0}, workshopItem);

    // (1,1): a chest opened twice; an obstacle one step in; a coin; an apple; a pot, a character and
    // a magic flower on one item, so every remaining tag appears.
    auto chestItem = Fresh(ItemId::ChestWood);
    // A drop step of 2 makes IsOpened true in the text. The StorehouseItem expected after the
    // Chest is not added here; it comes with the making of the chest.
    chestItem->ConvertToChest()->SetDropStep(2);
    World.Place({1, 1, 0}, chestItem);

    auto obstacle = Fresh(ItemId::ObstacleWood1);
    obstacle->MakeDestroyable();
    // One step of the two this kind takes, so IsDestroyedCompletely is still false. The step is
    // written twice, as _currentStep and as CurrentDestroyStep.
    obstacle->GetAttribute<Destroyable>()->SetCurrentStep(1);
    World.Place({0, 2, 0}, obstacle);

    auto apple = Fresh(ItemId::Apple);  // a product kind: Init gives it its product attribute
    apple->MakeCollectableResource();
    apple->MakePot();
    apple->MakeCharacter();
    apple->ConvertToMagicFlower();
    World.Place({1, 2, 0}, apple);

    // (0,3): a locked cell whose marker keeps a stone of level 3.
    auto kept = Fresh(ItemId::Stone);
    kept->MakeMergable();
    kept->GetAttribute<Mergable>()->SetLevelDirectly(3);
    auto marker = Fresh(ItemId::LockedCellMarker);
    // The stone is written inside the marker's CellLocker as a full item, with its own tag and
    // attributes, so items can nest in the text.
    marker->MakeCellLocker()->SetLockedCellItem(kept);
    World.Place({0, 3, 0}, marker);
    // Locking the cell is a step of its own after placing the marker, and it is what the expected
    // IsLocked of true stands for.
    World.CellAt({0, 3, 0})->Lock();

    // (1,3): empty but reserved for a log on its way.
    World.Board.AddCell({1, 3, 0})->Occupy(Fresh(ItemId::Log));

    // Cells follow the order in which they were added above. An empty cell has no CellItem member;
    // the reserved one counts as empty too, but is busy and names its item in OccupiedBy. Position
    // repeats Column and Row as x and y. The comparison is character by character, so indentation,
    // member order and spelling all count, as does 2.0 against 2. The raw string opens directly
    // with the bracket because a line break before it would be part of the text.
    const std::string expected = R"([
  {
    "IsInteractive": true,
    "OpenLevel": 3,
    "IsEmmpty": true,
    "Column": 0,
    "Row": 0,
    "Position": {
      "x": 0,
      "y": 0,
      "z": 0
    },
    "IsBusy": false,
    "IsLocked": false
  },
  {
    "IsInteractive": true,
    "OpenLevel": 0,
    "IsEmmpty": false,
    "CellItem": {
      "$type": "Hearthly.Merge.CellItem, GameModel",
      "Id": 0,
      "IsVisible": false,
      "Attributes": [
        {
          "$type": "Hearthly.Merge.Mergable, GameModel",
          "Level": 2
        },
        {
          "$type": "Hearthly.Merge.Draggable, GameModel"
        },
        {
          "$type": "Hearthly.Merge.StorehouseItem, GameModel"
        }
      ]
    },
    "Column": 1,
    "Row": 0,
    "Position": {
      "x": 1,
      "y": 0,
      "z": 0
    },
    "IsBusy": false,
    "IsLocked": false
  },
  {
    "IsInteractive": true,
    "OpenLevel": 0,
    "IsEmmpty": false,
    "CellItem": {
      "$type": "Hearthly.Merge.CellItem, GameModel",
      "Id": 59,
      "IsVisible": false,
      "Attributes": [
        {
          "$type": "Hearthly.Merge.Workshop, GameModel",
          "SaveTime": "2024-03-05T14:07:09.25+01:00",
          "_productionsCounter": 1,
          "State": 1,
          "RemainUpgradeTime": 75,
          "RequiredEnergy": 2.0,
          "ItemsCountToBeProduced": 1,
          "SpeedupPrice": 2
        }
      ]
    },
    "Column": 0,
    "Row": 1,
    "Position": {
      "x": 0,
      "y": 1,
      "z": 0
    },
    "IsBusy": false,
    "IsLocked": false
  },
  {
    "IsInteractive": true,
    "OpenLevel": 0,
    "IsEmmpty": false,
    "CellItem": {
      "$type": "Hearthly.Merge.CellItem, GameModel",
      "Id": 19,
      "IsVisible": false,
      "Attributes": [
        {
          "$type": "Hearthly.Merge.Chest, GameModel",
          "_dropStep": 2,
          "IsOpened": true
        },
        {
          "$type": "Hearthly.Merge.StorehouseItem, GameModel"
        }
      ]
    },
    "Column": 1,
    "Row": 1,
    "Position": {
      "x": 1,
      "y": 1,
      "z": 0
    },
    "IsBusy": false,
    "IsLocked": false
  },
  {
    "IsInteractive": true,
    "OpenLevel": 0,
    "IsEmmpty": false,
    "CellItem": {
      "$type": "Hearthly.Merge.CellItem, GameModel",
      "Id": 11,
      "IsVisible": false,
      "Attributes": [
        {
          "$type": "Hearthly.Merge.Destroyable, GameModel",
          "_currentStep": 1,
          "CurrentDestroyStep": 1,
          "StepsCount": 2,
          "IsDestroyedCompletely": false
        }
      ]
    },
    "Column": 0,
    "Row": 2,
    "Position": {
      "x": 0,
      "y": 2,
      "z": 0
    },
    "IsBusy": false,
    "IsLocked": false
  },
  {
    "IsInteractive": true,
    "OpenLevel": 0,
    "IsEmmpty": false,
    "CellItem": {
      "$type": "Hearthly.Merge.CellItem, GameModel",
      "Id": 29,
      "IsVisible": false,
      "Attributes": [
        {
          "$type": "Hearthly.Merge.MergableProduct, GameModel"
        },
        {
          "$type": "Hearthly.Merge.CollectableResource, GameModel"
        },
        {
          "$type": "Hearthly.Merge.PotAttribute, GameModel"
        },
        {
          "$type": "Hearthly.Merge.Character, GameModel"
        },
        {
          "$type": "Hearthly.Merge.MagicFlowerAttribute, GameModel"
        }
      ]
    },
    "Column": 1,
    "Row": 2,
    "Position": {
      "x": 1,
      "y": 2,
      "z": 0
    },
    "IsBusy": false,
    "IsLocked": false
  },
  {
    "IsInteractive": true,
    "OpenLevel": 0,
    "IsEmmpty": false,
    "CellItem": {
      "$type": "Hearthly.Merge.CellItem, GameModel",
      "Id": 54,
      "IsVisible": false,
      "Attributes": [
        {
          "$type": "Hearthly.Merge.CellLocker, GameModel",
          "LockedCellItem": {
            "$type": "Hearthly.Merge.CellItem, GameModel",
            "Id": 1,
            "IsVisible": false,
            "Attributes": [
              {
                "$type": "Hearthly.Merge.Mergable, GameModel",
                "Level": 3
              }
            ]
          }
        }
      ]
    },
    "Column": 0,
    "Row": 3,
    "Position": {
      "x": 0,
      "y": 3,
      "z": 0
    },
    "IsBusy": false,
    "IsLocked": true
  },
  {
    "IsInteractive": true,
    "OpenLevel": 0,
    "IsEmmpty": true,
    "Column": 1,
    "Row": 3,
    "Position": {
      "x": 1,
      "y": 3,
      "z": 0
    },
    "IsBusy": true,
    "OccupiedBy": {
      "$type": "Hearthly.Merge.CellItem, GameModel",
      "Id": 0,
      "IsVisible": false,
      "Attributes": []
    },
    "IsLocked": false
  }
])";
    EXPECT_EQ(GridJsonWriter::GetGridJson(World.Board), expected);
    // The save loop's copy of the board writes the same text.
    BoardSnapshot snapshot;
    // Write is not given the board, so Take must have copied all that the text needs, nested and
    // reserved items included.
    snapshot.Take(World.Board);
    EXPECT_EQ(snapshot.Write(), expected);
}

TEST_F(GridJsonWriterTest, AnEmptyBoardIsAnEmptyArray)
{
    // Both brackets stay on one line, although a board with cells is spread over many.
    EXPECT_EQ(GridJsonWriter::GetGridJson(World.Board), "[]");
    BoardSnapshot snapshot;
    snapshot.Take(World.Board);
    EXPECT_EQ(snapshot.Write(), "[]");
}

// Cells come out in the order they were added, not sorted by position: readers rebuild the board
// in file order, and every scan of the board runs in that order.
TEST_F(GridJsonWriterTest, KeepsTheGridsCellOrder)
{
    // Neither columns nor rows are in sorted order here, and one column is negative, so sorting by
    // either would give a sequence other than the expected one.
    for (auto position : {Platform::CellPosition{2, 0, 0}, {0, 1, 0}, {1, 0, 0}, {-1, 5, 0}})
    {
        World.Board.AddCell(position);
    }
    // Plain json sorts the members of an object but leaves arrays as they are, and only the order
    // of the array matters here.
    const auto written = nlohmann::json::parse(GridJsonWriter::GetGridJson(World.Board));
    // ASSERT and not EXPECT, since the loop below would index past the end of a shorter array.
    ASSERT_EQ(written.size(), 4u);
    const int expected[][2] = {{2, 0}, {0, 1}, {1, 0}, {-1, 5}};
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(written[i]["Column"], expected[i][0]) << i;
        EXPECT_EQ(written[i]["Row"], expected[i][1]) << i;
    }
}

// The storehouse keeps its items in a list of their own class: no tag on the item, tags on the
// attributes.
TEST_F(GridJsonWriterTest, AnItemHeldInAListOfItemsCarriesNoTag)
{
    auto log = Fresh(ItemId::Log);
    log->MakeDraggable();
    // The false leaves out the tag of the item itself and has no effect on those of its
    // attributes.
    const auto object = GridJsonWriter::CellItemToJson(*log, false);
    EXPECT_FALSE(object.contains("$type"));
    // With a tag, $type would be the first member, as in the board text above; without it, Id
    // leads.
    EXPECT_EQ(object.begin().key(), "Id");
    EXPECT_EQ(object["Attributes"][0]["$type"], "Hearthly.Merge.Draggable, GameModel");
}

} // namespace
} // namespace Hearthly::Merge::Save
