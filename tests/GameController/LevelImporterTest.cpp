/*
 * Builds board cells and items from small hand-made level maps, and from one shipped scene, and
 * checks what comes out. A test fills the ground, cloud, interactive and lock layers of the map,
 * then calls Import, which fills a tile map from them and lets the importer load the board. The
 * fixture listens to the item factory from the start, so a test can also ask which items completed
 * their creation. Sprite names go into the content beforehand, because some tiles are matched by
 * sprite and not by item name.
 */
#include "Config/LevelMap.h"
#include "GameController/LevelImporter.h"
#include "GameModel/ICellLocker.h"
#include "GameModel/IMergable.h"
#include "Platform/TileMap.h"

#include "Support/GameModelFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace Hearthly::Merge
{
namespace
{

using Platform::CellPosition;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Order matters: a cloud's opening level is its place in this list counted from 1, so "Cloud3"
// gives 3. Level 0 is left for cells without a cloud.
const std::vector<std::string> CloudTiles{"Cloud1", "Cloud2", "Cloud3"};

class LevelImporterTest : public ::testing::Test
{
protected:
    LevelImporterTest()
    {
        auto& game = World.Content().Game;
        game.Resources = {{ItemId::Apple, "AppleSprite"}};
        game._obstacles[0].Sprite = "Bush";
        game._characterSprites = {{ItemId::Sheriff, "SheriffPortrait", "SheriffTile"}, {ItemId::Dog, "DogPortrait", ""}};
        World.Content().Chests._chests[0].Grades[0].Sprite = "ChestWood1";
        World.Content().Chests._chests[0].Grades[1].Sprite = "ChestWood2";
        // Each new item gets its own completion subscription the moment it is created. Subscribing
        // after Import would be too late for items that complete during the load.
        _created = World.Factories.CellItems.ItemCreated.Subscribe([this](const std::shared_ptr<ICellItem>& item) {
            _completions.push_back(item->CreationCompleted().Subscribe(
                [this](const std::shared_ptr<ICellItem>& completed) { Completed.insert(completed.get()); }));
        });
    }

    // A level of width x height ground tiles.
    void Ground(int width, int height)
    {
        for (int x = 0; x < width; ++x)
        {
            for (int y = 0; y < height; ++y)
            {
                Map.Level[{x, y, 0}] = "Grass";
            }
        }
    }

    // Call this after the map is filled, since the tile map is taken from it here and later
    // changes to Map would not reach the board.
    void Import()
    {
        LevelImporter::FillTileMap(Map, Tiles);
        LevelImporter importer(World.Board, World.Factories.CellItems, World.Pack().Game, World.Pack().Chests);
        importer.LoadFromGrid(Tiles, CloudTiles);
    }

    Cell* CellAt(CellPosition position) const { return World.CellAt(position); }

    Testing::GameModelWorld World;
    Config::LevelMap Map;
    Platform::TileMap Tiles;
    std::set<const ICellItem*> Completed;

private:
    // Declared last, so the connections go first on destruction, while the World they listen to
    // and the Completed set their handlers write to still exist.
    Platform::ScopedConnection _created;
    std::vector<Platform::ScopedConnection> _completions;
};

TEST_F(LevelImporterTest, CellsComeColumnByColumnAndCloudsGiveTheirOpeningLevel)
{
    Ground(3, 2);
    Map.Level.erase({1, 1, 0}); // a hole in the level
    Map.Clouds[{1, 0, 0}] = "Cloud3";
    Map.Clouds[{2, 1, 0}] = "Cloud1";
    Map.Clouds[{0, 1, 0}] = "Smoke"; // not a cloud tile: the cell stays open
    Import();

    std::vector<CellPosition> order;
    for (const auto& cell : World.Board.Cells())
    {
        order.push_back(cell->Position());
    }
    // The order is by x, then by y within a column. Of the 3 x 2 = 6 tiles the erased (1, 1) gives
    // no cell, so (1, 0) is followed directly by (2, 0) and five cells remain.
    EXPECT_THAT(order, ElementsAre(CellPosition{0, 0, 0}, CellPosition{0, 1, 0}, CellPosition{1, 0, 0},
                                   CellPosition{2, 0, 0}, CellPosition{2, 1, 0}));
    EXPECT_EQ(CellAt({1, 0, 0})->OpenLevel(), 3);
    EXPECT_EQ(CellAt({2, 1, 0})->OpenLevel(), 1);
    EXPECT_EQ(CellAt({0, 1, 0})->OpenLevel(), 0);
    EXPECT_EQ(CellAt({0, 0, 0})->OpenLevel(), 0);
}

// One imported tile and what is expected of its item. Attributes are compared in order, so a row
// must list them in the order the item reports them.
struct TileCase
{
    std::string Tile;
    ItemId Id;
    std::vector<std::string> Attributes;
    int32_t Level; // 0: no mergable attribute
    bool CreationCompleted;
};

// GoogleTest finds this overload by argument type and uses it in failure messages, where it would
// otherwise print the struct as raw bytes.
void PrintTo(const TileCase& c, std::ostream* out)
{
    *out << c.Tile;
}

class LevelImporterTileTest : public LevelImporterTest, public ::testing::WithParamInterface<TileCase>
{
};

TEST_P(LevelImporterTileTest, AnInteractiveTileBecomesTheItemItNames)
{
    const TileCase& tile = GetParam();
    Ground(1, 1);
    Map.Interactive[{0, 0, 0}] = tile.Tile;
    Import();

    const auto item = CellAt({0, 0, 0})->CellItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Id(), tile.Id);
    EXPECT_THAT(Testing::AttributeNames(*item), ElementsAreArray(tile.Attributes));
    const auto mergable = item->GetAttribute<IMergable>();
    EXPECT_EQ(mergable != nullptr ? mergable->Level() : 0, tile.Level);
    // The set holds item addresses, so the count is 0 or 1. Rows with false expect that the import
    // leaves the item's creation uncompleted.
    EXPECT_EQ(Completed.count(item.get()) == 1, tile.CreationCompleted);
    EXPECT_FALSE(CellAt({0, 0, 0})->IsLocked());
}

// The lambda makes the tile name part of the test name, so tile names must be unique and free of
// characters GoogleTest rejects. "ChestWood2" is the sprite the fixture gave to Grades[1], which
// is why level 2 is expected.
INSTANTIATE_TEST_SUITE_P(
    Tiles, LevelImporterTileTest,
    ::testing::Values(
        TileCase{"Log2", ItemId::Log, {"Mergable", "Draggable", "StorehouseItem"}, 2, true},
        TileCase{"Coin3", ItemId::Coin, {"Mergable", "Draggable", "CollectableResource", "StorehouseItem"}, 3, true},
        TileCase{"MagicFlower1",
                 ItemId::MagicFlower,
                 {"Mergable", "Draggable", "StorehouseItem", "MagicFlowerAttribute"},
                 1,
                 true},
        TileCase{"AppleSprite", ItemId::Apple, {"Draggable", "StorehouseItem", "MergableProduct"}, 0, false},
        TileCase{"Bush", ItemId::ObstacleWood1, {"Destroyable"}, 0, true},
        TileCase{"ChestWood2", ItemId::ChestWood, {"Chest", "StorehouseItem", "Draggable", "Mergable"}, 2, true},
        TileCase{"SheriffTile", ItemId::Sheriff, {"Character"}, 0, false}),
    [](const ::testing::TestParamInfo<TileCase>& info) { return info.param.Tile; });

TEST_F(LevelImporterTest, ALockedCellKeepsItsItemUnderALockMarker)
{
    Ground(3, 1);
    Map.Interactive[{0, 0, 0}] = "Log3";
    Map.Locked[{0, 0, 0}] = "Locker";
    Map.Locked[{1, 0, 0}] = "Locker";
    Map.Interactive[{2, 0, 0}] = "Unknown"; // matches nothing: the cell stays empty
    Import();

    Cell* withItem = CellAt({0, 0, 0});
    ASSERT_TRUE(withItem->IsLocked());
    const auto marker = withItem->CellItem();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->Id(), ItemId::LockedCellMarker);
    EXPECT_TRUE(Completed.count(marker.get()) == 1);
    // The cell itself shows the marker, and the log is reached through the marker's locker
    // attribute. Its level 3 from "Log3" must survive being hidden.
    const auto kept = marker->GetAttribute<ICellLocker>()->LockedCellItem();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->Id(), ItemId::Log);
    EXPECT_EQ(kept->GetAttribute<IMergable>()->Level(), 3);
    EXPECT_EQ(kept->Cell(), nullptr); // hidden, not on the board

    // An empty locked cell gets a marker too, with a lock that keeps nothing, so it can be bought.
    Cell* empty = CellAt({1, 0, 0});
    ASSERT_TRUE(empty->IsLocked());
    ASSERT_NE(empty->CellItem(), nullptr);
    EXPECT_EQ(empty->CellItem()->Id(), ItemId::LockedCellMarker);
    ASSERT_NE(empty->CellItem()->GetAttribute<ICellLocker>(), nullptr);
    EXPECT_EQ(empty->CellItem()->GetAttribute<ICellLocker>()->LockedCellItem(), nullptr);

    EXPECT_TRUE(CellAt({2, 0, 0})->IsEmpty());
}

// Loads real content instead of the fixture's map, so the expected numbers are counted from the
// scene's own layers and stay right when the level is edited.
TEST_F(LevelImporterTest, TheShippedFarmImportsWithEveryStartingItem)
{
    Testing::GameModelWorld farm(Testing::GameModelWorld::ShippedContent());
    const Config::SceneConfig* scene = farm.Pack().Levels.FindByIndex(2);
    ASSERT_NE(scene, nullptr);
    Platform::TileMap tiles;
    LevelImporter::FillTileMap(scene->LevelMap, tiles);
    LevelImporter importer(farm.Board, farm.Factories.CellItems, farm.Pack().Game, farm.Pack().Chests);
    importer.LoadFromGrid(tiles, scene->_cloudLevelTiles);

    EXPECT_EQ(farm.Board.CellsCount(), scene->LevelMap.Level.size());
    size_t items = 0;
    size_t locked = 0;
    for (const auto& cell : farm.Board.Cells())
    {
        // A locked cell also has an item, its marker, so it is left out here and counted in locked
        // instead.
        items += cell->CellItem() != nullptr && !cell->IsLocked() ? 1 : 0;
        locked += cell->IsLocked() ? 1 : 0;
    }
    size_t unlockedStarts = 0;
    for (const auto& [position, tile] : scene->LevelMap.Interactive)
    {
        // An interactive tile on a locked position ends up under a marker and is no visible start.
        // A tile that matched no item would leave its cell empty and make items smaller than this
        // sum.
        unlockedStarts += scene->LevelMap.Locked.count(position) == 0 ? 1 : 0;
    }
    EXPECT_EQ(items, unlockedStarts);
    EXPECT_EQ(locked, scene->LevelMap.Locked.size());
    EXPECT_TRUE(farm.Log.Errors().empty());
}

} // namespace
} // namespace Hearthly::Merge
