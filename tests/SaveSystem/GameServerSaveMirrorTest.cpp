/*
 * Plays whole runs of the game against a fake game server, to check what is uploaded, when a
 * device takes the server's board and when it refuses it. ServerRun builds a SaveWorld and swaps
 * its save system for one with a GameServerSaveMirror. A Device is the storage of one install: a
 * test restarts the game by using the same Device again and plays a new install with a new one.
 * The server outlives the run that made it only if that run releases it and the test then takes
 * ownership. Tests call Settle before they check what has reached the server.
 */
#include "SaveSystem/GameServerSaveMirror.h"

#include "Platform/GameServer/FakeGameServerClient.h"
#include "SaveSystem/SaveKeys.h"
#include "SaveWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace Hearthly::Merge::Save::Testing
{
namespace
{

constexpr const char* BoardFile = "/data/Saves/1.07/Farm.json";
// The same for every run, on whichever Device, which is how a second install reaches the backup of
// the first.
constexpr const char* DeviceId = "0123456789abcdef0123456789abcdef";

// A run of the game with a game server: the fake server outlives the runs, as a real one would.
struct ServerRun
{
    // The pointer goes in and out. If it is null, the run makes the fake server, owns it and hands
    // its address back; otherwise the run uses the given server without owning it.
    ServerRun(Device& device, Platform::FakeGameServerClient*& server)
        : World(device, Platform::ManualClock::DefaultStartDate(), nullptr)
    {
        if (server == nullptr)
        {
            Client = std::make_unique<Platform::FakeGameServerClient>(World.Model->Loop);
            server = Client.get();
        }
        else
            server->MoveTo(World.Model->Loop); // the earlier run's loop is gone
        Platform::FakeGameServerClient& client = *server;
        Mirror = std::make_unique<GameServerSaveMirror>(client, World.Model->Loop, World.Model->Log, DeviceId);
        // The save system with the mirror.
        World.Save.reset();
        // The old save system is reset first, because the assignment alone would build the new one
        // while the old one was still alive. The new one gets a plain pointer to the mirror, so
        // the mirror has to exist before it and outlast it.
        World.Save = std::make_unique<JsonSaveSystem>(JsonSaveSystem::Services{
            .Board = World.Model->Board, .CellItems = World.Model->Factories.CellItems,
            .Config = World.Model->Pack().Game, .Chests = World.Model->Pack().Chests, .Stats = World.Model->Stats,
            .Storehouse = World.Storehouse, .ContentUnlocker = World.Unlocker, .CellsUnlocking = World.CellsUnlocking,
            .Appearance = World.Appearance, .Sound = World.Sound, .Store = device.Store, .Files = device.Files,
            .Workers = World.Workers, .Loop = World.Model->Loop, .Clock = World.Model->Clock, .Log = World.Model->Log,
            .PersistentDataPath = "/data", .ScenesLoader = nullptr, .Mirror = Mirror.get()});
        World.Save->SetActiveScene("Farm");
    }
    // Members are destroyed in reverse order, so Mirror would go before World and the save system
    // inside it. Dropping the save system here keeps its pointer to the mirror valid to the end.
    ~ServerRun() { World.Save.reset(); }

    SaveWorld World;
    // Null in a run that was given an existing server, and after release.
    std::unique_ptr<Platform::FakeGameServerClient> Client;
    std::unique_ptr<GameServerSaveMirror> Mirror;
};

bool Called(const Platform::FakeGameServerClient& server, const std::string& prefix)
{
    return std::any_of(server.Calls().begin(), server.Calls().end(),
                       [&](const std::string& call) { return call.starts_with(prefix); });
}

TEST(GameServerSaveMirrorTest, TheServerHasTheBoardOnlyOnceItConfirmedThatVeryRevision)
{
    Device device;
    Platform::FakeGameServerClient* server = nullptr;
    ServerRun run(device, server);
    run.World.Start();
    run.World.Model->AddCells(2, 1);
    run.World.Model->Place({0, 0, 0}, ItemId::Log, 1);
    // The save point is committed as newer than the server before anything reaches the server.
    run.World.Model->Loop.AdvanceBy(100);
    run.World.Workers.WaitIdle();
    run.World.Model->Loop.RunDue();
    // The fallback is the opposite of the expected value, here and in the later check, so a key
    // that was never written fails both. 1 means that the device is ahead of the server.
    EXPECT_EQ(device.Store.GetInt(SaveKeys::PrevSaveLocal("Farm"), 0), 1);
    run.World.Settle();
    // The server got the snapshot's own text, and the flag says so from the next commit on.
    auto object = server->ServerObject(run.Mirror->UserId(), "Save", "Grid_Farm");
    ASSERT_TRUE(object.has_value());
    EXPECT_EQ(object->Value, "{\"grid\":" + *device.Files.ReadAll(BoardFile, nullptr) + "}");
    // The server's confirmation is recorded with a later commit, so something has to change to
    // bring one about.
    run.World.Model->Stats.SetCoins(1);
    run.World.Settle();
    EXPECT_EQ(device.Store.GetInt(SaveKeys::PrevSaveLocal("Farm"), 1), 0);
    EXPECT_FALSE(run.World.Save->GetUserId().empty()) << "the server's user id, for the loader";
    EXPECT_NE(run.World.Save->GetUserId(), DeviceId);
}

TEST(GameServerSaveMirrorTest, ANewInstallGetsTheBoardFromTheServer)
{
    Platform::FakeGameServerClient* server = nullptr;
    std::string board;
    {
        Device first;
        ServerRun run(first, server);
        run.World.Start();
        run.World.Model->AddCells(3, 1);
        run.World.Model->Place({2, 0, 0}, ItemId::Stone, 2);
        run.World.Model->Stats.SetCoins(321);
        run.World.Settle();
        board = run.World.Board();
        run.Client.release(); // the server outlives this install
    }
    // Declared before the second run and so destroyed after it: the server stays alive until that
    // run has ended.
    std::unique_ptr<Platform::FakeGameServerClient> owned(server);
    Device second;
    ServerRun run(second, server);
    EXPECT_FALSE(run.World.Save->IsEmpty()) << "with a server, an empty device asks it first";
    EXPECT_TRUE(run.World.Start());
    EXPECT_EQ(run.World.Board(), board);
    EXPECT_EQ(run.World.Model->Stats.Coins(), 321) << "the counters come with their board";
}

TEST(GameServerSaveMirrorTest, AFreshGameUploadsNothingWhileTheServerCanNotBeAsked)
{
    Platform::FakeGameServerClient* server = nullptr;
    Device device;
    ServerRun run(device, server);
    server->SetOnline(false);
    EXPECT_FALSE(run.World.Start()) << "the level is imported";
    run.World.Model->AddCells(1, 1);
    run.World.Model->Place({0, 0, 0}, ItemId::Log, 1);
    // The server comes back in the middle of the run, with a changed board at hand, so an upload
    // would now be possible.
    server->SetOnline(true);
    run.World.Settle(20);
    EXPECT_FALSE(Called(*server, "write Save/Grid")) << "a backup the game could not see is never overwritten";
    EXPECT_TRUE(device.Files.Exists(BoardFile)) << "the device still saves";
}

// A new install that could not reach the server plays a fresh game; at a later start with the
// server back it gets the backup, and the game begun offline is kept aside, never uploaded over it.
TEST(GameServerSaveMirrorTest, AFreshGameBegunOfflineNeverOverwritesTheBackupLater)
{
    Platform::FakeGameServerClient* server = nullptr;
    std::string backup;
    {
        Device first;
        ServerRun run(first, server);
        run.World.Start();
        run.World.Model->AddCells(3, 1);
        run.World.Model->Place({2, 0, 0}, ItemId::Stone, 2);
        run.World.Settle();
        backup = run.World.Board();
        run.Client.release();
    }
    std::unique_ptr<Platform::FakeGameServerClient> owned(server);
    Device second;
    {
        // Offline before the run is even built, so nothing in it can see the backup.
        server->SetOnline(false);
        ServerRun run(second, server);
        EXPECT_FALSE(run.World.Start());
        run.World.Model->AddCells(1, 1);
        run.World.Model->Place({0, 0, 0}, ItemId::Log, 1);
        run.World.Settle();
        run.World.Save->Dispose();
    }
    server->SetOnline(true);
    // The same device as in the offline run, so a local board exists and has to give way to the
    // backup.
    ServerRun run(second, server);
    EXPECT_TRUE(run.World.Start());
    EXPECT_EQ(run.World.Board(), backup);
    bool keptAside = false;
    for (const auto& name : second.Files.FileNames())
        keptAside |= name.find("Farm.json.offline-") != std::string::npos;
    EXPECT_TRUE(keptAside);
    run.World.Settle();
    // The kind number tells the two games apart: a log is written as Id 0 and the backup's stone
    // as Id 1. Settle comes first, to give a wrong upload the time to arrive.
    EXPECT_EQ(server->ServerObject(run.Mirror->UserId(), "Save", "Grid_Farm")->Value.find("\"Id\": 0"),
              std::string::npos) << "the offline game's log never reached the server";
}

TEST(GameServerSaveMirrorTest, ADeviceBoardIsNotReplacedByAnOlderServerCopy)
{
    Platform::FakeGameServerClient* server = nullptr;
    Device device;
    std::string board;
    {
        ServerRun run(device, server);
        run.World.Start();
        run.World.Model->AddCells(2, 1);
        run.World.Model->Place({0, 0, 0}, ItemId::Log, 1);
        run.World.Settle();
        run.World.Model->Place({1, 0, 0}, ItemId::Clay, 1);
        run.World.Model->Stats.SetCoins(3);
        run.World.Settle();
        board = run.World.Board();
        // The server lost its newest copy and holds an older one of the same account.
        auto object = *server->ServerObject(run.Mirror->UserId(), "Save", "Grid_Farm");
        object.Value = "{\"grid\":[]}";
        // Revision 1 puts this copy behind the two rounds of saving above, and its empty grid
        // would show at once if it were loaded.
        object.Revision = 1;
        server->SetServerObject(object);
        run.Client.release();
    }
    std::unique_ptr<Platform::FakeGameServerClient> owned(server);
    ServerRun run(device, server);
    EXPECT_TRUE(run.World.Start());
    EXPECT_EQ(run.World.Board(), board);
}

// The server's copy is held to the same map as the device's file: one of other cells is refused,
// and a new install then plays the level.
TEST(GameServerSaveMirrorTest, AServerCopyThatDoesNotFitTheScenesMapIsRefused)
{
    Platform::FakeGameServerClient* server = nullptr;
    std::string userId;
    {
        Device first;
        ServerRun run(first, server);
        run.World.Start();
        run.World.Model->AddCells(2, 1);
        run.World.Model->Place({0, 0, 0}, ItemId::Log, 1);
        run.World.Settle();
        userId = run.Mirror->UserId();
        run.Client.release();
    }
    std::unique_ptr<Platform::FakeGameServerClient> owned(server);
    const std::set<Platform::CellPosition> map{{0, 0, 0}, {1, 0, 0}};
    // No cells at all, one cell of the two, and the right number in the wrong places. The last one
    // shows that a matching count is not enough.
    for (const char* grid : {"[]", R"([{"Column":0,"Row":0}])", R"([{"Column":5,"Row":5},{"Column":6,"Row":5}])"})
    {
        SCOPED_TRACE(grid);
        auto object = *server->ServerObject(userId, "Save", "Grid_Farm");
        object.Value = std::string("{\"grid\":") + grid + "}";
        server->SetServerObject(object);
        // A new device in each round, so that no file from the round before can be loaded instead
        // of the server's copy.
        Device fresh;
        ServerRun run(fresh, server);
        // The constructor set the scene without a map. It is set again with one before Start,
        // since the copy is checked against it.
        run.World.Save->SetActiveScene("Farm", map);
        EXPECT_FALSE(run.World.Start()) << "the level is played";
        // The copy is refused as a whole: the cells it does hold are not added either.
        EXPECT_EQ(run.World.Model->Board.CellsCount(), 0u);
        EXPECT_THAT(run.World.Model->Log.Errors(),
                    ::testing::Contains(::testing::HasSubstr("The server's copy of the board can not be read")));
    }
}

} // namespace
} // namespace Hearthly::Merge::Save::Testing
