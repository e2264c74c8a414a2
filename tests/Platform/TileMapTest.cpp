/*
 * Checks how TileMap turns world points into cells and back, and how it keeps tiles on named
 * layers with bounds, order and visibility. Writing to a layer creates it, while reading from an
 * absent one gives an empty answer and adds nothing. The last test covers CellPosition, whose
 * ordering decides the order in which tiles are listed. Each test builds its own map, so they
 * share no state.
 */
#include "Platform/TileMap.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Hearthly::Platform
{
namespace
{

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;

TEST(TileMapTest, CellCentresAndWorldPointsMapBothWays)
{
    // The centre is origin + (cell + 0.5) * size. Cell (-1, 2) gives 10 - 0.5 * 2 = 9 and -4 + 2.5
    // * 2 = 1.
    const TileMap map(2.0f, {10.0f, -4.0f});
    EXPECT_EQ(map.CellToWorld({0, 0, 0}), (Vector3{11.0f, -3.0f, 0.0f}));
    EXPECT_EQ(map.CellToWorld({-1, 2, 0}), (Vector3{9.0f, 1.0f, 0.0f}));

    struct Case
    {
        Vector3 world;
        CellPosition cell;
    };
    // The way back rounds (point - origin) / size down, not towards zero. For the last case that
    // is -110 / 2 = -55 and 104 / 2 = 52; cutting off the fraction would put the fourth case in
    // cell 0.
    const Case cases[] = {
        {{10.0f, -4.0f, 0}, {0, 0, 0}},       // lower-left corner belongs to the cell
        {{11.999f, -2.001f, 5}, {0, 0, 0}},   // depth is ignored
        {{12.0f, -2.0f, 0}, {1, 1, 0}},       // upper-right corner belongs to the next cell
        {{9.999f, -4.001f, 0}, {-1, -1, 0}},  // left of and below the origin rounds down
        {{-100.0f, 100.0f, 0}, {-55, 52, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::PrintToString(c.world));
        EXPECT_EQ(map.WorldToCell(c.world), c.cell);
    }
    // The range crosses zero on both axes, where a rounding mistake would show first.
    for (int x = -20; x <= 20; ++x)
        for (int y = -20; y <= 20; ++y)
            ASSERT_EQ(map.WorldToCell(map.CellToWorld({x, y, 0})), (CellPosition{x, y, 0}));
}

TEST(TileMapTest, BrokenWorldPointsGiveACellFarAway)
{
    const TileMap map;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // C++ leaves the conversion of NaN or an oversized float to int undefined, so the map has to
    // choose: NaN and far negative values give the smallest int, far positive ones the largest.
    EXPECT_EQ(map.WorldToCell({nan, 0, 0}).x, std::numeric_limits<int>::min());
    EXPECT_EQ(map.WorldToCell({1e30f, -1e30f, 0}),
              (CellPosition{std::numeric_limits<int>::max(), std::numeric_limits<int>::min(), 0}));
    // A cell size of zero or below is replaced by 1, which keeps the division by it meaningful.
    EXPECT_EQ(TileMap(0.0f).CellSize(), 1.0f);
    EXPECT_EQ(TileMap(-3.0f).CellSize(), 1.0f);
}

TEST(TileMapTest, TilesLiveOnTheirOwnLayer)
{
    TileMap map;
    map.SetTile("level", {1, 2, 0}, "Ground");
    map.SetTile("interactive", {1, 2, 0}, "Apple_1");
    // A second tile on the same layer and cell replaces the first.
    map.SetTile("level", {1, 2, 0}, "Grass");

    EXPECT_EQ(map.GetTile("level", {1, 2, 0}), "Grass");
    EXPECT_EQ(map.GetTile("interactive", {1, 2, 0}), "Apple_1");
    EXPECT_FALSE(map.GetTile("clouds", {1, 2, 0}));
    EXPECT_FALSE(map.HasTile("level", {2, 1, 0}));

    map.ClearTile("interactive", {1, 2, 0});
    map.ClearTile("unknown", {1, 2, 0});
    EXPECT_FALSE(map.HasTile("interactive", {1, 2, 0}));
    EXPECT_TRUE(map.HasTile("level", {1, 2, 0}));
    // Layers are listed in order of first use, not by name. Neither the failed lookup of "clouds"
    // nor clearing "unknown" has added one.
    EXPECT_THAT(map.LayerNames(), ElementsAre("level", "interactive"));
}

TEST(TileMapTest, BoundsCoverTheCellsWithTiles)
{
    TileMap map;
    EXPECT_FALSE(map.Bounds());
    EXPECT_FALSE(map.Bounds("level"));
    map.AddLayer("level");
    // A layer without tiles has no bounds, just like an absent one.
    EXPECT_FALSE(map.Bounds("level"));

    map.SetTile("level", {2, -1, 0}, "g");
    map.SetTile("level", {-3, 4, 0}, "g");
    map.SetTile("level", {0, 0, 0}, "g");
    map.SetTile("clouds", {5, 5, 0}, "c");

    // Both corners are inclusive, and the smallest x and y may come from different tiles: -3 from
    // one, -1 from another.
    const CellBounds level{{-3, -1, 0}, {2, 4, 0}};
    EXPECT_EQ(map.Bounds("level"), level);
    EXPECT_EQ(map.Bounds(), (CellBounds{{-3, -1, 0}, {5, 5, 0}}));
    EXPECT_TRUE(level.Contains({-3, 4, 0}));
    EXPECT_FALSE(level.Contains({3, 0, 0}));

    // Emptying a layer takes it out of the overall bounds but keeps the layer itself.
    map.ClearTiles("clouds");
    EXPECT_EQ(map.Bounds(), level);
    EXPECT_TRUE(map.HasLayer("clouds"));
}

TEST(TileMapTest, TilesOfALayerComeInCellOrder)
{
    TileMap map;
    map.SetTile("interactive", {1, 0, 0}, "b");
    map.SetTile("interactive", {0, 5, 0}, "a");
    map.SetTile("interactive", {1, -1, 0}, "c");
    // Sorted by x and then y, whatever the order of insertion.
    EXPECT_THAT(map.Tiles("interactive"),
                ElementsAre(Pair(CellPosition{0, 5, 0}, "a"), Pair(CellPosition{1, -1, 0}, "c"),
                            Pair(CellPosition{1, 0, 0}, "b")));
    EXPECT_THAT(map.Tiles("absent"), IsEmpty());
}

TEST(TileMapTest, HiddenLayersKeepTheirTiles)
{
    TileMap map;
    map.SetTile("locked cells", {0, 0, 0}, "Lock");
    EXPECT_TRUE(map.IsLayerVisible("locked cells"));
    map.HideLayer("locked cells");
    EXPECT_FALSE(map.IsLayerVisible("locked cells"));
    EXPECT_TRUE(map.HasTile("locked cells", {0, 0, 0}));
    map.ShowLayer("locked cells");
    EXPECT_TRUE(map.IsLayerVisible("locked cells"));

    // An absent layer counts as not visible. Hiding it creates it, so that the choice has
    // somewhere to be kept.
    EXPECT_FALSE(map.IsLayerVisible("selection"));
    map.HideLayer("selection");
    EXPECT_TRUE(map.HasLayer("selection"));
    EXPECT_FALSE(map.IsLayerVisible("selection"));
}

TEST(CellPositionTest, ComparesHashesAndOrdersByColumnThenRow)
{
    const CellPosition a{1, 2, 0};
    EXPECT_EQ(a, (CellPosition{1, 2, 0}));
    EXPECT_NE(a, (CellPosition{2, 1, 0}));
    EXPECT_NE(a, (CellPosition{1, 2, 1}));
    EXPECT_LT((CellPosition{0, 9, 0}), (CellPosition{1, -9, 0}));
    EXPECT_LT((CellPosition{1, 1, 0}), (CellPosition{1, 2, 0}));
    // Equal cells must hash alike for unordered containers to find them. Unequal cells may collide
    // in general, but swapped coordinates are common on a grid, so that pair is required to
    // differ.
    EXPECT_EQ(std::hash<CellPosition>{}(a), std::hash<CellPosition>{}(CellPosition{1, 2, 0}));
    EXPECT_NE(std::hash<CellPosition>{}(a), std::hash<CellPosition>{}(CellPosition{2, 1, 0}));
    // The readable form is what gtest prints when a cell comparison fails.
    EXPECT_EQ(::testing::PrintToString(a), "(1, 2, 0)");
}

} // namespace
} // namespace Hearthly::Platform
