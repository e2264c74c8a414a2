#pragma once

// The board model the save fuzz targets rebuild into: the shipped content, a grid and its factories
// on a manual clock. Made once per process; each input clears the board again.
#include "Config/ContentPack.h"
#include "GameMessageSystem/GameMessages.h"
#include "GameModel/GameModelFactories.h"
#include "GameModel/Grid.h"
#include "Platform/CapturingLog.h"
#include "Platform/ManualClock.h"
#include "Platform/Scheduler.h"
#include "Platform/StdRandom.h"
#include "PlayerStats/PlayerStats.h"
#include "SaveSystem/CellItemJsonReader.h"

#include <cstdlib>
#include <memory>
#include <vector>

namespace Hearthly::Merge::Fuzz
{

struct FuzzBoardWorld
{
    static FuzzBoardWorld& Get()
    {
        static FuzzBoardWorld world;
        return world;
    }

    FuzzBoardWorld()
        : Pack(LoadPack()), Stats(Pack->PlayerStats, &Log), Messages(Pack->Texts),
          Board(Pack->Game, Pack->Chests, Pack->Asteroids, nullptr, Messages, Pack->Texts, Loop, Log, Random),
          Factories(Board, Pack->Game, Pack->Chests, Stats, Messages, Pack->Texts, Loop, Clock, Random, Log),
          Items(Pack->Game, Pack->Chests)
    {
        Board.SetCellItemsFactory(Factories.CellItems);
    }

    static std::unique_ptr<Config::ContentPack> LoadPack()
    {
        std::vector<std::string> problems;
        auto pack = Config::ContentPack::Load(HEARTHLY_CONTENT_DIR, problems);
        if (!pack || !problems.empty())
            std::abort(); // the shipped content must load
        return pack;
    }

    // After an input: let what was started run a while, then drop the board and the log.
    void Reset()
    {
        Loop.AdvanceBy(5000);
        Board.Clear();
        Log.Clear();
    }

    Platform::ManualClock Clock;
    Platform::Scheduler Loop{Clock};
    Platform::CapturingLog Log;
    Platform::StdRandom Random{1};
    std::unique_ptr<Config::ContentPack> Pack;
    PlayerStats Stats;
    GameMessages Messages;
    Grid Board;
    GameModelFactories Factories;
    Save::CellItemJsonReader Items;
};

} // namespace Hearthly::Merge::Fuzz
