#pragma once

#include "Config/ContentPack.h"
#include "Core/ItemId.h"
#include "GameMessageSystem/GameMessage.h"
#include "GameMessageSystem/GameMessages.h"
#include "GameModel/Cell.h"
#include "GameModel/CellItem.h"
#include "GameModel/GameModelFactories.h"
#include "GameModel/Grid.h"
#include "Platform/CapturingLog.h"
#include "Platform/CellPosition.h"
#include "Platform/ManualClock.h"
#include "Platform/Scheduler.h"
#include "Platform/ScriptedRandom.h"
#include "Platform/StdRandom.h"
#include "Platform/TileMap.h"
#include "PlayerInfo/PlayerInfo.h"
#include "PlayerStats/PlayerStats.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Hearthly::Merge::Testing
{

// Random numbers for the board tests: a seeded generator by default, or the scripted queue once
// UseScripted() is called (for exact drop orders and chances).
class SwitchableRandom final : public Platform::IRandom
{
public:
    SwitchableRandom() : _seeded(12345u) {}
    int32_t Range(int32_t minInclusive, int32_t maxExclusive) override
    {
        return Current().Range(minInclusive, maxExclusive);
    }
    float Value01() override { return Current().Value01(); }

    Platform::ScriptedRandom& UseScripted()
    {
        _useScripted = true;
        return Scripted;
    }
    void UseSeeded(uint32_t seed)
    {
        _seeded = Platform::StdRandom(seed);
        _useScripted = false;
    }

    Platform::ScriptedRandom Scripted;

private:
    Platform::IRandom& Current() { return _useScripted ? static_cast<Platform::IRandom&>(Scripted) : _seeded; }

    Platform::StdRandom _seeded;
    bool _useScripted = false;
};

// A whole board model, headless: clock and run loop, log, texts, player counters, game messages,
// the grid with every factory, on a content pack (a small one built in code, or the shipped one).
//
//   GameModelWorld world;                         // small configs, see FillSmallContent
//   world.AddCells(4, 3);                         // a 4 x 3 board, row by row from (0, 0)
//   auto log = world.Place({0, 0}, ItemId::Log, 2);
//   world.Loop.AdvanceBy(1000);
//   EXPECT_EQ(world.Messages.size(), 1u);
class GameModelWorld
{
public:
    // Small configs built in code (FillSmallContent); tests may change world.Content before use.
    GameModelWorld();
    // Works on the given pack (e.g. ShippedContent()); the pack must outlive the world.
    explicit GameModelWorld(const Config::ContentPack& pack);
    ~GameModelWorld();
    GameModelWorld(const GameModelWorld&) = delete;
    GameModelWorld& operator=(const GameModelWorld&) = delete;

    // The shipped content pack, loaded once per test program. Fails the current test (and returns
    // the partly loaded pack) when loading reported problems.
    static const Config::ContentPack& ShippedContent();
    // The small configuration the default world uses: levelled kinds, two workshops, an obstacle,
    // chests, values and the message texts. Written so that tests can read it next to them:
    //   levels: Log/Stone/Clay 5, AppleTree 4, WoodPlank 3, Coin/Gem/StarXp/EnergyBall 3, MagicFlower 4
    //   LogClearingWorkshop (from Log): WoodPlank x2 / 1 energy / 10 s, x1 / 2 / 20 s, x3 / 3 / 30 s;
    //     break-up: Coin x2 level 1
    //   AppleWorkshop (from AppleTree): Apple x1 / 0 energy / 5 s; break-up: Log x1 level 1
    //   ObstacleWood1: step 1 Log x2 level 1, 2 energy; step 2 Log x1 level 2 + Coin x1, 3 energy
    //   ChestWood: grade 1 Log x3 level 1, Coin x1 level 1; grade 2 Log x3 level 2, Coin x1 level 2,
    //     StarXp x1 level 1
    //   FlyingStar: 3 grades, grade n: Log level n, Stone level n
    //   values: coins 1 3 7, gems 1 2 5, xp 1 3 6, energy 5 10 20
    static void FillSmallContent(Config::ContentPack& pack);

    // --- the board ---
    // Adds columns x rows cells, row by row from (0, 0) (so cell order is row-major).
    void AddCells(int columns, int rows);
    // Recipe A item of that kind and level, put on the cell (the cell is created when missing).
    std::shared_ptr<CellItem> Place(Platform::CellPosition position, ItemId id, int32_t level = 1);
    // Puts an item on the cell (the cell is created when missing).
    void Place(Platform::CellPosition position, const std::shared_ptr<ICellItem>& item);
    // Fills free cells (in cell order) with obstacles until only `freeCells` remain free.
    void FillBoardLeaving(int32_t freeCells);
    Cell* CellAt(Platform::CellPosition position) const { return Board.GetCell(position); }
    // Lands every item in flight: puts the reserved item of each busy cell on it, as the movement
    // animation does at the end of its flight.
    void LandFlyingItems();

    // --- the player ---
    void SetEnergy(float energy) { Stats.SetEnergy(energy); }
    // The player service, created on first use (it starts energy regeneration on the run loop).
    IPlayerInfo& Info();

    const Config::ContentPack& Pack() const { return *_pack; }
    Config::ContentPack& Content() { return _ownPack; }

    Platform::ManualClock Clock;
    Platform::Scheduler Loop{Clock};
    Platform::CapturingLog Log;
    SwitchableRandom Random;
    Platform::TileMap TileMap;

private:
    Config::ContentPack _ownPack;
    const Config::ContentPack* _pack;

public:
    PlayerStats Stats;
    GameMessages GameMessageService;
    // Every game message sent, in order.
    std::vector<GameMessage> Messages;
    Grid Board;
    GameModelFactories Factories;

private:
    Platform::ScopedConnection _messagesConnection;
    std::unique_ptr<PlayerInfo> _playerInfo;
};

// The item's attributes by class name, in list order ("Mergable", "Draggable", "StorehouseItem", ...),
// so a test can compare whole lists: EXPECT_THAT(AttributeNames(*item), ElementsAre("Mergable", ...)).
std::vector<std::string> AttributeNames(const ICellItem& item);

// A gtest fixture holding a world on the small configs.
class GameModelFixture : public ::testing::Test
{
protected:
    GameModelWorld World;
};

} // namespace Hearthly::Merge::Testing
