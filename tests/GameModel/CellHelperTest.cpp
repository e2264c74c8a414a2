/*
 * Checks CellHelper's questions about items and cells: an item's level, whether a cell is open,
 * and how cells, world points and screen points map to each other. CellHelper keeps its services
 * in static state, so the fixture calls Init before each test and Reset after it. The last test
 * resets early to see the answers given without any services.
 */
#include "GameModel/CellHelper.h"
#include "Config/GameConfig.h"
#include "Config/AsteroidsConfig.h"
#include "Config/ChestsConfig.h"
#include "GameMessageSystem/GameMessages.h"
#include "GameModel/Cell.h"
#include "GameModel/GameModelFactories.h"
#include "GameModel/Grid.h"
#include "Platform/CapturingLog.h"
#include "Platform/Localisation.h"
#include "Platform/ManualClock.h"
#include "Platform/OrthoCamera.h"
#include "Platform/Scheduler.h"
#include "Platform/ScriptedRandom.h"
#include "Platform/TileMap.h"
#include "PlayerStats/PlayerStats.h"

#include <gtest/gtest.h>

using namespace Hearthly::Merge;
using Hearthly::Platform::CellPosition;
using Hearthly::Platform::Vector2;
using Hearthly::Platform::Vector3;

namespace
{

class CellHelperTest : public ::testing::Test
{
  protected:
    CellHelperTest() { CellHelper::Init(stats, tilemap); }
    ~CellHelperTest() override
    {
        // The items go before the factories and services they were made with.
        grid.Clear();
        // The static state would otherwise point at the stats and tile map of a fixture that is
        // gone when the next test starts.
        CellHelper::Reset();
    }

    std::shared_ptr<CellItem> Item(ItemId id, int level)
    {
        auto item = factories.CellItems.Create();
        item->Init(id);
        // A negative level leaves the item without a Mergable, which is what -1 means in the
        // tables below.
        if (level >= 0)
        {
            item->MakeMergable();
            item->GetAttribute<Mergable>()->SetLevelDirectly(level);
        }
        return item;
    }

    Config::GameConfig config;
    Config::ChestsConfig chests;
    Config::AsteroidsConfig asteroids;
    Hearthly::Platform::Localisation localisation;
    GameMessages messages{localisation};
    Hearthly::Platform::ManualClock clock;
    Hearthly::Platform::Scheduler loop{clock};
    Hearthly::Platform::CapturingLog log;
    Hearthly::Platform::ScriptedRandom random;
    PlayerStats stats;
    // Cells are 2 units wide and the map starts at (10, 20), so mixing up cell and world
    // coordinates shows in the results.
    Hearthly::Platform::TileMap tilemap{2.0f, {10.0f, 20.0f}};
    // Members die in reverse order, so the factories go before the grid. That is why the
    // destructor clears the grid by hand first.
    Grid grid{config, chests, asteroids, nullptr, messages, localisation, loop, log, random};
    GameModelFactories factories{grid,         config, chests, stats,  messages,
                                 localisation, loop,   clock,  random, log};
};

TEST_F(CellHelperTest, LevelIsTheMergableLevelExceptForFlyingSeeds)
{
    struct Case
    {
        ItemId Id;
        int Level; // -1: no mergable
        int Expected;
    };
    // FlyingSeed has a Mergable at level 2 and still reports 0; Bread reports 0 because it has
    // none.
    const Case cases[] = {{ItemId::Log, 3, 3},
                          {ItemId::FlyingSeed, 2, 0},
                          {ItemId::Bread, -1, 0},
                          {ItemId::Log, 0, 0},
                          {ItemId::Fish, 4, 4}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(CellHelper::GetLevel(*Item(c.Id, c.Level)), c.Expected)
            << ItemIdToName(c.Id) << " " << c.Level;
    }
}

TEST_F(CellHelperTest, CheckLevelIgnoresTheLevelOfKindsWithoutLevels)
{
    struct Case
    {
        ItemId Id;
        int ItemLevel;
        int Asked;
        bool Expected;
    };
    // Fish at level 4 matches a request for level 1, although GetLevel reports its 4. FlyingStar
    // is compared properly: 3 matches 3 but not 1.
    const Case cases[] = {
        {ItemId::Log, 2, 2, true},    {ItemId::Log, 2, 3, false},       {ItemId::Fish, 4, 1, true},
        {ItemId::Bread, -1, 7, true}, {ItemId::FlyingStar, 3, 3, true}, {ItemId::FlyingStar, 3, 1, false},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(CellHelper::CheckLevel(*Item(c.Id, c.ItemLevel), c.Asked), c.Expected)
            << ItemIdToName(c.Id) << " " << c.ItemLevel << " asked " << c.Asked;
    }
}

TEST_F(CellHelperTest, ACellIsOpenFromItsOpenLevel)
{
    Cell cell(0, 0, &grid);
    cell.SetOpenLevel(4);
    stats.SetPlayerLevel(3);
    EXPECT_FALSE(CellHelper::IsOpen(cell));
    // The bound is inclusive: a cell with open level 4 opens at player level 4, not 5.
    stats.SetPlayerLevel(4);
    EXPECT_TRUE(CellHelper::IsOpen(cell));
}

TEST_F(CellHelperTest, ConvertsThroughTheTileMapAndTheCamera)
{
    Cell cell(1, 2, &grid);
    // This is the cell's centre: 10 + 1.5 * 2 = 13 and 20 + 2.5 * 2 = 25.
    EXPECT_EQ(CellHelper::WorldPosition(cell), (Vector3{13.0f, 25.0f, 0.0f}));

    // A 100 x 100 viewport showing 10 x 10 world units around (13, 25): the centre pixel is that point.
    Hearthly::Platform::OrthoCamera camera(100, 100, 5.0f, {13.0f, 25.0f, -10.0f});
    // CellHelper holds a pointer to this local camera, so nothing may convert screen points
    // between the end of this test and the Reset in the destructor.
    CellHelper::SetCamera(&camera);
    EXPECT_EQ(CellHelper::GetCellPositionByWorldPosition(Vector2{50.0f, 50.0f}), (CellPosition{1, 2, 0}));
    // 20 pixels right and 20 down is 2 units right and 2 down: the cell right of and below it.
    EXPECT_EQ(CellHelper::GetCellPositionByWorldPosition(Vector2{70.0f, 70.0f}), (CellPosition{2, 1, 0}));
}

TEST_F(CellHelperTest, BeforeInitItAnswersWithoutCrashing)
{
    // Undoes the fixture's Init. The destructor resets once more, so Reset has to bear being
    // called twice.
    CellHelper::Reset();
    Cell cell(1, 2, &grid);
    EXPECT_TRUE(CellHelper::IsOpen(cell));
    // Without a tile map, cells are one unit wide and start at the origin, and without a camera
    // the point below is taken as a world position.
    EXPECT_EQ(CellHelper::WorldPosition(cell), (Vector3{1.5f, 2.5f, 0.0f}));
    EXPECT_EQ(CellHelper::GetCellPositionByWorldPosition(Vector2{1.5f, 2.5f}), (CellPosition{1, 2, 0}));
}

} // namespace
