#include "SaveSystem/JsonSaveSystem.h"

#include "GameModel/Cell.h"
#include "GameModel/CellLocker.h"
#include "GameModel/Chest.h"
#include "GameModel/Destroyable.h"
#include "GameModel/Draggable.h"
#include "GameModel/Mergable.h"
#include "GameModel/Workshop.h"
#include "PlayerStats/PlayerStats.h"
#include "SaveSystem/ISaveRecord.h"
#include "SaveSystem/PlayerStatsJsonWriter.h"
#include "SaveSystem/SaveKeys.h"
#include "SaveWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <random>
#include <set>

namespace Hearthly::Merge::Save::Testing
{
namespace
{

using ::testing::HasSubstr;

constexpr const char* BoardFile = "/data/Saves/1.07/Farm.json";

// A saved game made by hand: the board file and the counters that go with it.
void PutGame(Device& device, const std::string& board)
{
    device.Files.Put(BoardFile, board);
    PlayerStats stats;
    device.Store.SetString(SaveKeys::PlayerInfoKey,
                           PlayerStatsJsonWriter::Write(stats, Platform::ManualClock::DefaultStartDate()));
    device.Store.Flush();
}

// A board with something of every kind the file holds: levels, a producing workshop, a chest, an
// obstacle one step in, a locked cell keeping an item, a cell opening later, a flight under way.
void PlayABit(SaveWorld& world)
{
    auto& model = *world.Model;
    model.AddCells(4, 3);
    model.Place({0, 0, 0}, ItemId::Log, 2);
    auto workshopItem = model.Factories.CellItems.Create();
    workshopItem->Init(ItemId::Log);
    auto workshop = workshopItem->ConvertToWorkshop();
    workshop->SetState(WorkshopStates::Producing);
    workshop->SetRemainUpgradeTime(100);
    workshop->SetSaveTime(model.Clock.LocalNow());
    model.Place({1, 0, 0}, workshopItem);
    model.Place({2, 0, 0}, ItemId::ChestWood, 1)->GetAttribute<Chest>()->SetDropStep(2);
    model.Place({3, 0, 0}, ItemId::ObstacleWood1)->GetAttribute<Destroyable>()->SetCurrentStep(1);
    auto marker = model.Factories.CellItems.Create();
    marker->Init(ItemId::LockedCellMarker);
    marker->MakeCellLocker()->SetLockedCellItem(model.Factories.CellItems.CreateCellItem(ItemId::Stone, 3));
    model.CellAt({0, 1, 0})->Lock();
    model.Place({0, 1, 0}, marker);
    model.CellAt({1, 1, 0})->SetOpenLevel(3);
    // A coin on its way to (2, 1).
    model.Board.ProduceResource(model.CellAt({0, 0, 0}), model.CellAt({2, 1, 0}),
                                model.Factories.CellItems.CreateCellItem(ItemId::Coin, 1));
    model.Stats.SetCoins(123);
    model.Stats.SetGems(7);
    model.Stats.SetPlayerLevel(2);
    for (int i = 0; i < 4; ++i)
        world.CellsUnlocking.OnCellUnlocked();
    model.Board.OnStateChanged();
}

TEST(JsonSaveSystemTest, AQuitAndARestartGiveTheSameGame)
{
    Device device;
    std::string saved;
    {
        SaveWorld world(device);
        EXPECT_FALSE(world.Start()) << "a fresh device has nothing to restore";
        PlayABit(world);
        world.Storehouse.AddResource(world.Model->Factories.CellItems.CreateCellItem(ItemId::Stone, 2));
        world.Sound.ToggleSounds();
        world.Settle();
        saved = world.Board();
        world.Save->Dispose();
    }
    SaveWorld again(device, Platform::ManualClock::DefaultStartDate().AddSeconds(30));
    EXPECT_TRUE(again.Start());
    auto& model = *again.Model;
    EXPECT_EQ(model.Stats.Coins(), 123);
    EXPECT_EQ(model.Stats.Gems(), 7);
    EXPECT_EQ(model.Stats.PlayerLevel(), 2);
    EXPECT_EQ(again.CellsUnlocking.UnlockedCellsCount(), 4);
    ASSERT_EQ(again.Storehouse.Resources().size(), 1u);
    EXPECT_EQ(again.Storehouse.Resources()[0]->Id(), ItemId::Stone);
    EXPECT_EQ(model.CellAt({1, 1, 0})->OpenLevel(), 3);
    EXPECT_TRUE(model.CellAt({0, 1, 0})->IsLocked());
    auto kept = model.CellAt({0, 1, 0})->CellItem()->GetAttribute<CellLocker>()->LockedCellItem();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->GetAttribute<Mergable>()->Level(), 3);
    // The coin in the air landed where it was flying.
    ASSERT_NE(model.CellAt({2, 1, 0})->CellItem(), nullptr);
    EXPECT_EQ(model.CellAt({2, 1, 0})->CellItem()->Id(), ItemId::Coin);
    // The workshop counted its 30 seconds away.
    auto workshop = model.CellAt({1, 0, 0})->CellItem()->GetAttribute<Workshop>();
    EXPECT_EQ(workshop->State(), WorkshopStates::Producing);
    EXPECT_EQ(workshop->RemainUpgradeTime(), 70);
    EXPECT_EQ(model.CellAt({2, 0, 0})->CellItem()->GetAttribute<Chest>()->DropStep(), 2);
    EXPECT_EQ(model.CellAt({3, 0, 0})->CellItem()->GetAttribute<Destroyable>()->CurrentDestroyStep(), 1);
    // The sound switches are loaded by the level import.
    EXPECT_FALSE(again.Sound.IsSoundEnabled());
    ASSERT_TRUE(again.Save->SoundSettingsSaved());
    again.Save->LoadSoundsSettings();
    EXPECT_TRUE(again.Sound.IsSoundEnabled());
    EXPECT_TRUE(model.Log.Errors().empty()) << model.Log.Errors().front();
}

TEST(JsonSaveSystemTest, TenChangesInABurstCostOneWriteOfTheNewestBoard)
{
    Device device;
    SaveWorld world(device);
    world.Start();
    world.Model->AddCells(3, 1);
    for (int i = 0; i < 10; ++i)
    {
        world.Model->Place({i % 3, 0, 0}, ItemId::Log, 1 + i % 3);
        world.Model->Loop.AdvanceBy(5);
    }
    world.Settle();
    EXPECT_EQ(device.Files.WriteCount(), 1);
    EXPECT_EQ(device.Files.ReadAll(BoardFile, nullptr), world.Board());
    EXPECT_FALSE(world.Save->HasPendingChanges());
    EXPECT_FALSE(device.Store.HasKey(SaveKeys::GridJournal("Farm")) && !world.Save->HasPendingChanges() &&
                 device.Store.HasUnflushedChanges());
}

TEST(JsonSaveSystemTest, AChestSavedWithoutItsChestAttributeOpensAgainAfterARestart)
{
    Device device;
    {
        SaveWorld world(device);
        world.Start();
        world.Model->AddCells(2, 1);
        // As chests dropped by stars used to be saved: a chest kind with a level and no chest.
        auto item = world.Model->Place({0, 0, 0}, ItemId::Jug, 2);
        item->RemoveAttributes([](const ICellItemAttribute& attribute) { return dynamic_cast<const Chest*>(&attribute) != nullptr; });
        world.Model->Place({1, 0, 0}, ItemId::Log, 1);
        world.Settle();
        ASSERT_THAT(world.Board(), ::testing::Not(HasSubstr("Chest")));
        world.Save->Dispose();
    }
    SaveWorld again(device);
    EXPECT_TRUE(again.Start());
    const auto& chest = again.Model->CellAt({0, 0, 0})->CellItem();
    ASSERT_NE(chest, nullptr);
    EXPECT_TRUE(chest->HasAttribute<Chest>());
    EXPECT_EQ(chest->GetAttribute<Mergable>()->Level(), 2);
    EXPECT_FALSE(again.Model->CellAt({1, 0, 0})->CellItem()->HasAttribute<Chest>()) << "only chest kinds";
}

// Whatever step of the save fails, nothing is reported saved, the save point stays pending and is
// written once the disk works again; a power loss meanwhile restores the old or the new save
// point, never a mix of the two.
TEST(JsonSaveSystemTest, AFailedStepKeepsTheSavePointPendingAndACrashNeverMixes)
{
    using Step = Platform::Files::WriteStep;
    for (const Step failing : {Step::Write, Step::Sync, Step::Rename, Step::SyncFolder})
    {
        SCOPED_TRACE(static_cast<int>(failing));
        Device device;
        std::string oldBoard;
        std::string newBoard;
        {
            SaveWorld world(device);
            world.Start();
            world.Model->AddCells(3, 1);
            world.Model->Place({0, 0, 0}, ItemId::Log, 1);
            world.Model->Stats.SetCoins(10);
            world.Settle();
            oldBoard = world.Board();

            bool failNow = true;
            device.Files.SetFault([&](Step step) { return failNow && step == failing; });
            world.Model->Place({1, 0, 0}, ItemId::Log, 2);
            world.Model->Stats.SetCoins(20);
            world.Settle();
            newBoard = world.Board();
            EXPECT_TRUE(world.Save->HasPendingChanges()) << "a failed write is not reported saved";
            EXPECT_EQ(world.Save->BoardWriteCount(), 1);
            EXPECT_THAT(world.Model->Log.Errors(), ::testing::Contains(HasSubstr("Can not")));
            device.Crash();
            // The device outlives this run; its fault must not outlive failNow.
            device.Files.SetFault({});
        }
        SaveWorld after(device);
        after.Start();
        const bool isOld = after.Board() == oldBoard && after.Model->Stats.Coins() == 10;
        const bool isNew = after.Board() == newBoard && after.Model->Stats.Coins() == 20;
        EXPECT_TRUE(isOld || isNew) << after.Board() << " coins " << after.Model->Stats.Coins();
        // The store committed the new save point before the file: it is rolled forward.
        EXPECT_TRUE(isNew);
        for (const auto& name : device.Files.FileNames())
        {
            EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
        }
    }
}

TEST(JsonSaveSystemTest, AFailedWriteIsRetriedUntilItSucceeds)
{
    Device device;
    SaveWorld world(device);
    world.Start();
    world.Model->AddCells(2, 1);
    bool failing = true;
    device.Files.SetFault([&](Platform::Files::WriteStep) { return failing; });
    world.Model->Place({0, 0, 0}, ItemId::Log, 1);
    world.Settle();
    EXPECT_EQ(world.Save->BoardWriteCount(), 0);
    EXPECT_EQ(world.Model->Log.Errors().size(), 1u) << "reported once, not every turn";
    failing = false;
    world.Settle();
    EXPECT_EQ(world.Save->BoardWriteCount(), 1);
    EXPECT_EQ(device.Files.ReadAll(BoardFile, nullptr), world.Board());
    EXPECT_FALSE(world.Save->HasPendingChanges());
}

TEST(JsonSaveSystemTest, ACommitThatFailsWritesNoFileAndACrashKeepsTheOldSavePoint)
{
    Device device;
    std::string oldBoard;
    {
        SaveWorld world(device);
        world.Start();
        world.Model->AddCells(2, 1);
        world.Model->Place({0, 0, 0}, ItemId::Log, 1);
        world.Model->Stats.SetCoins(10);
        world.Settle();
        oldBoard = world.Board();
        device.Store.SetFlushFails(true);
        // Coins spent on something placed on the board: both or neither.
        world.Model->Place({1, 0, 0}, ItemId::Stone, 1);
        world.Model->Stats.SetCoins(5);
        world.Settle();
        EXPECT_EQ(world.Save->BoardWriteCount(), 1) << "the board file waits for its commit";
        EXPECT_TRUE(world.Save->HasPendingChanges());
        device.Crash();
    }
    device.Store.SetFlushFails(false);
    SaveWorld after(device);
    after.Start();
    EXPECT_EQ(after.Board(), oldBoard);
    EXPECT_EQ(after.Model->Stats.Coins(), 10);
}

TEST(JsonSaveSystemTest, ASavePointCommittedButNotWrittenIsRolledForward)
{
    Device device;
    std::string board;
    {
        SaveWorld world(device);
        world.Start();
        world.Model->AddCells(2, 1);
        // Every file write is lost in the crash: the folder is never synced.
        device.Files.SetFault([](Platform::Files::WriteStep step) { return step == Platform::Files::WriteStep::SyncFolder; });
        world.Model->Place({0, 0, 0}, ItemId::Clay, 2);
        world.Model->Stats.SetGems(3);
        world.Settle();
        board = world.Board();
        device.Crash();
        device.Files.SetFault({});
    }
    EXPECT_FALSE(device.Files.Exists(BoardFile));
    SaveWorld after(device);
    EXPECT_TRUE(after.Start());
    EXPECT_EQ(after.Board(), board);
    EXPECT_EQ(after.Model->Stats.Gems(), 3);
    EXPECT_EQ(device.Files.ReadAll(BoardFile, nullptr), board);
}

// A board file that can not be read gives a clean start: one log line, the file kept aside under a
// new name and never read again.
TEST(JsonSaveSystemTest, DamagedBoardFilesGiveACleanStartAndAreKeptAside)
{
    Device good;
    std::string real;
    {
        SaveWorld world(good);
        world.Start();
        PlayABit(world);
        world.Save->Dispose();
        real = *good.Files.ReadAll(BoardFile, nullptr);
    }
    std::vector<std::string> damaged;
    // Cut at every offset (a cut in the trailing white space still reads whole).
    const size_t end = real.find_last_not_of(" \n") + 1;
    for (size_t cut = 0; cut < end; cut += 1)
        damaged.push_back(real.substr(0, cut));
    std::mt19937 random(7);
    for (int i = 0; i < 20; ++i)
    {
        std::string bytes(1 + random() % 200, ' ');
        for (auto& c : bytes)
            c = static_cast<char>(random());
        damaged.push_back(bytes);
    }
    const char* wrongTypes[] = {
        R"({"not":"an array"})",
        R"([{"Column":"0","Row":0}])",
        R"([{"Column":99999999999,"Row":0}])",
        R"([{"Column":0,"Row":0,"IsLocked":1}])",
    };
    for (const char* text : wrongTypes)
        damaged.emplace_back(text);
    std::string deep = "[";
    for (int i = 0; i < 100; ++i)
        deep += "[";
    damaged.push_back(deep);

    // One device and one run, the damaged file put back before each start of the scene.
    Device device;
    SaveWorld world(device);
    world.Save->LoadRecords();
    for (const auto& text : damaged)
    {
        SCOPED_TRACE(text.substr(0, 80));
        world.Model->Log.Clear();
        // A second apart, so every file kept aside gets a name of its own at once.
        world.Model->Loop.AdvanceBy(1000);
        device.Files.Put(BoardFile, text);
        world.Save->SetActiveScene("Farm");
        EXPECT_TRUE(world.Save->IsEmpty());
        auto load = world.Save->LoadFromSave();
        ASSERT_TRUE(load.IsCompleted());
        EXPECT_FALSE(load.Result());
        EXPECT_EQ(world.Model->Board.CellsCount(), 0u) << "nothing of a damaged board is built";
        const auto errorLines = world.Model->Log.Errors();
        ASSERT_EQ(errorLines.size(), 1u) << "one log line";
        EXPECT_THAT(errorLines.back(), HasSubstr("Unable to deserialize grid. "));
        EXPECT_FALSE(device.Files.Exists(BoardFile));
        const auto now = world.Model->Clock.LocalNow();
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", now.Year(), now.Month(), now.Day(), now.Hour(),
                      now.Minute(), now.Second());
        EXPECT_EQ(device.Files.ReadAll(std::string(BoardFile) + ".broken-" + stamp, nullptr), text);
    }
    EXPECT_EQ(device.Files.FileNames().size(), damaged.size()) << "every file kept aside, nothing else";
}

// One item that can not be read costs that item only: the rest of the board, and the file, stay.
TEST(JsonSaveSystemTest, AnUnreadableItemIsLeftOutAndTheRestOfTheBoardIsKept)
{
    const std::string good = R"({"Column":1,"Row":0,"CellItem":{"Id":0,"Attributes":[)"
                             R"({"$type":"Hearthly.Merge.Mergable, GameModel","Level":2},)"
                             R"({"$type":"Hearthly.Merge.Draggable, GameModel"}]}})";
    const char* badItems[] = {
        R"({"Id":9999,"Attributes":[]})",
        R"({"Attributes":[]})",
        R"({"Id":0,"Attributes":[{"$type":"System.Diagnostics.Process, System"}]})",
        R"({"Id":0,"Attributes":[{"$type":"Hearthly.Merge.Mergable, GameModel","Level":99}]})",
        R"({"Id":0,"Attributes":[{"$type":"Hearthly.Merge.Mergable, GameModel","Level":1.5}]})",
        R"({"Id":0,"Attributes":[{"$type":"Hearthly.Merge.Mergable, GameModel"}]})",
        R"({"Id":55,"Attributes":[{"$type":"Hearthly.Merge.Workshop, GameModel","SaveTime":"yesterday","_productionsCounter":0,"State":1,"RemainUpgradeTime":3}]})",
        R"({"Id":55,"Attributes":[{"$type":"Hearthly.Merge.Workshop, GameModel","_productionsCounter":0,"State":1,"RemainUpgradeTime":3}]})",
        R"({"Id":55,"Attributes":[{"$type":"Hearthly.Merge.Workshop, GameModel","SaveTime":"2025-01-01T00:00:00","_productionsCounter":0,"State":7,"RemainUpgradeTime":3}]})",
    };
    for (const char* bad : badItems)
    {
        for (const char* member : {"CellItem", "OccupiedBy"})
        {
            SCOPED_TRACE(std::string(member) + " " + bad);
            Device device;
            const std::string text = "[{\"Column\":0,\"Row\":0,\"" + std::string(member) + "\":" + bad + "}," + good + "]";
            PutGame(device, text);
            SaveWorld world(device);
            EXPECT_TRUE(world.Start());
            ASSERT_EQ(world.Model->Board.CellsCount(), 2u);
            EXPECT_TRUE(world.Model->CellAt({0, 0, 0})->IsEmpty());
            const auto kept = world.Model->CellAt({1, 0, 0})->CellItem();
            ASSERT_NE(kept, nullptr);
            EXPECT_EQ(kept->GetAttribute<Mergable>()->Level(), 2);
            const auto errors = world.Model->Log.Errors();
            ASSERT_EQ(errors.size(), 1u) << "logged once";
            EXPECT_THAT(errors[0], HasSubstr("left out"));
            EXPECT_EQ(device.Files.ReadAll(BoardFile, nullptr), text) << "the file is not set aside";
        }
    }
}

// A board of other cells than the scene's map (none, some of them, another map's) is no board of
// this scene: it is refused like a damaged file, and the level is played.
TEST(JsonSaveSystemTest, ABoardThatDoesNotFitTheScenesMapIsRefused)
{
    auto board = [](std::vector<std::pair<int, int>> cells)
    {
        std::string text = "[";
        for (const auto& [column, row] : cells)
            text += (text.size() > 1 ? "," : "") + std::string("{\"Column\":") + std::to_string(column) +
                    ",\"Row\":" + std::to_string(row) + "}";
        return text + "]";
    };
    const std::set<Platform::CellPosition> map{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    const struct
    {
        const char* What;
        std::string Text;
        bool Fits;
    } cases[] = {
        {"the map's cells", board({{0, 0}, {1, 0}, {0, 1}, {1, 1}}), true},
        {"in another order", board({{1, 1}, {0, 0}, {1, 0}, {0, 1}}), true},
        {"no cells", "[]", false},
        {"half its cells", board({{0, 0}, {1, 0}}), false},
        {"another map's", board({{0, 0}, {1, 0}, {2, 0}, {3, 0}}), false},
        {"one cell twice", board({{0, 0}, {1, 0}, {0, 1}, {0, 1}}), false},
        {"one cell more", board({{0, 0}, {1, 0}, {0, 1}, {1, 1}, {2, 2}}), false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.What);
        Device device;
        PutGame(device, c.Text);
        SaveWorld world(device);
        world.Save->SetActiveScene("Farm", map);
        EXPECT_EQ(world.Start(), c.Fits);
        EXPECT_EQ(device.Files.Exists(BoardFile), c.Fits) << "kept aside when it does not fit";
        EXPECT_EQ(world.Model->Log.Errors().size(), c.Fits ? 0u : 1u);
        // The store's journal of a save point is checked the same way.
        Device journaled;
        journaled.Store.SetString(SaveKeys::GridJournal("Farm"), c.Text);
        SaveWorld fromJournal(journaled);
        fromJournal.Save->SetActiveScene("Farm", map);
        EXPECT_EQ(fromJournal.Start(), c.Fits);
    }
}

// Whatever is in the air at a save point lands as itself at the next start, or not at all: never
// as an item of kind 0 that can be neither merged nor moved.
TEST(JsonSaveSystemTest, FlightsInTheAirAtASavePointLandAsThemselves)
{
    Device device;
    {
        SaveWorld world(device);
        world.Start();
        auto& model = *world.Model;
        model.AddCells(4, 1);
        // A star as the spawner sends it: its kind known, the rest made when it lands.
        auto star = model.Factories.CellItems.Create();
        star->Init(ItemId::FlyingStar);
        model.CellAt({0, 0, 0})->Occupy(star);
        // A seed caught, a produced coin and a reward on their way.
        model.CellAt({1, 0, 0})->Occupy(model.Factories.CellItems.CreateCellItem(ItemId::FlyingSeed, 1));
        model.Board.ProduceResource(model.CellAt({3, 0, 0}), model.CellAt({2, 0, 0}),
                                    model.Factories.CellItems.CreateCellItem(ItemId::Coin, 2));
        model.CellAt({3, 0, 0})->Occupy(model.Factories.CellItems.CreateCellItem(ItemId::Log, 3));
        model.Board.OnStateChanged();
        world.Settle();
        world.Save->Dispose();
    }
    SaveWorld again(device);
    EXPECT_TRUE(again.Start());
    auto& model = *again.Model;
    const auto at = [&](int column) { return model.CellAt({column, 0, 0})->CellItem(); };
    ASSERT_NE(at(0), nullptr);
    EXPECT_EQ(at(0)->Id(), ItemId::FlyingStar);
    ASSERT_NE(at(0)->GetAttribute<Mergable>(), nullptr) << "a star that merges";
    EXPECT_TRUE(at(0)->HasAttribute<Draggable>());
    EXPECT_TRUE(at(0)->HasAttribute<Chest>());
    ASSERT_NE(at(1), nullptr);
    EXPECT_EQ(at(1)->Id(), ItemId::FlyingSeed);
    ASSERT_NE(at(2), nullptr);
    EXPECT_EQ(at(2)->Id(), ItemId::Coin);
    EXPECT_EQ(at(2)->GetAttribute<Mergable>()->Level(), 2);
    ASSERT_NE(at(3), nullptr);
    EXPECT_EQ(at(3)->GetAttribute<Mergable>()->Level(), 3);
    EXPECT_TRUE(model.Log.Errors().empty()) << model.Log.Errors().front();
}

TEST(JsonSaveSystemTest, BareFlightsOfOlderSavesLandAsStarsOrNotAtAll)
{
    const struct
    {
        const char* What;
        const char* Flight;
        bool Star;
    } cases[] = {
        {"the bare item of kind 0 that stood for a star", R"({"Id":0,"IsVisible":true,"Attributes":[]})", true},
        {"a bare star", R"({"Id":33,"Attributes":[]})", true},
        {"a bare stone", R"({"Id":1,"Attributes":[]})", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.What);
        Device device;
        PutGame(device, std::string(R"([{"Column":0,"Row":0,"IsEmmpty":true,"IsBusy":true,"OccupiedBy":)") + c.Flight +
                            "}]");
        SaveWorld world(device);
        EXPECT_TRUE(world.Start());
        const auto item = world.Model->CellAt({0, 0, 0})->CellItem();
        if (c.Star)
        {
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->Id(), ItemId::FlyingStar);
            ASSERT_NE(item->GetAttribute<Mergable>(), nullptr);
            EXPECT_EQ(item->GetAttribute<Mergable>()->Level(), 1);
            EXPECT_TRUE(item->HasAttribute<Draggable>());
            EXPECT_TRUE(world.Model->Log.Errors().empty());
        }
        else
        {
            EXPECT_EQ(item, nullptr);
            EXPECT_EQ(world.Model->Log.Errors().size(), 1u);
        }
    }
}

// A store that lost the game (emptied, its counters gone or unreadable) and the board file never
// make one game of two: both start fresh, the board file kept aside.
TEST(JsonSaveSystemTest, AStoreThatLostTheCountersStartsTheBoardFreshToo)
{
    const struct
    {
        const char* What;
        std::function<void(Device&)> Damage;
    } cases[] = {
        {"an empty store", [](Device& device) { device.Store = Platform::MemoryKeyValueStore(); }},
        {"no counters", [](Device& device) { device.Store.DeleteKey(SaveKeys::PlayerInfoKey); }},
        {"counters that can not be read", [](Device& device) { device.Store.SetString(SaveKeys::PlayerInfoKey, "{"); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.What);
        Device device;
        std::string board;
        {
            SaveWorld world(device);
            world.Start();
            PlayABit(world);
            world.Settle();
            world.Save->Dispose();
            board = *device.Files.ReadAll(BoardFile, nullptr);
        }
        c.Damage(device);
        device.Store.Flush();
        SaveWorld again(device);
        EXPECT_FALSE(again.Start()) << "the level is played";
        EXPECT_EQ(again.Model->Board.CellsCount(), 0u);
        EXPECT_EQ(again.Model->Stats.Coins(), again.Model->Stats.InitialValues()._initialCoins);
        EXPECT_THAT(again.Model->Log.Errors(), ::testing::Contains(HasSubstr("no counters for it")));
        bool keptAside = false;
        for (const auto& name : device.Files.FileNames())
            keptAside |= name.find("Farm.json.broken-") != std::string::npos && device.Files.ReadAll(name, nullptr) == board;
        EXPECT_TRUE(keptAside);
    }
}

// A store that can not be opened holds nothing and keeps nothing: the game is played fresh, the
// board file on the disk is left as it is, and the player is told once that nothing is saved.
TEST(JsonSaveSystemTest, AStoreThatCanNotBeOpenedLeavesTheBoardFileAndTellsThePlayerOnce)
{
    Device device;
    std::string board;
    {
        SaveWorld world(device);
        world.Start();
        PlayABit(world);
        world.Save->Dispose();
        board = *device.Files.ReadAll(BoardFile, nullptr);
    }
    device.Store = Platform::MemoryKeyValueStore();
    device.Store.SetPersistent(false);
    SaveWorld world(device);
    int told = 0;
    Platform::ScopedConnection tell = world.Save->SavingFailed().Subscribe([&] { ++told; });
    EXPECT_FALSE(world.Start());
    world.Model->AddCells(2, 1);
    world.Model->Place({0, 0, 0}, ItemId::Log, 1);
    world.Settle();
    world.Model->Stats.SetCoins(5);
    world.Settle();
    world.Save->SaveNow();
    EXPECT_EQ(told, 1);
    EXPECT_EQ(device.Files.ReadAll(BoardFile, nullptr), board) << "the board file is never replaced by the fresh game";
}

// The board is never committed without the counters it goes with, even when they never changed.
TEST(JsonSaveSystemTest, AFreshGamesFirstBoardIsSavedWithItsCounters)
{
    Device device;
    std::string board;
    {
        SaveWorld world(device);
        world.Start();
        world.Model->AddCells(2, 1);
        world.Model->Place({0, 0, 0}, ItemId::Log, 2);
        world.Settle();
        board = world.Board();
        device.Crash();
    }
    SaveWorld again(device);
    EXPECT_TRUE(again.Start());
    EXPECT_EQ(again.Board(), board);
}

TEST(JsonSaveSystemTest, DamagedRecordsAreKeptAsideAndTheServiceStartsFresh)
{
    const struct
    {
        const char* Key;
        const char* Text;
    } cases[] = {
        {SaveKeys::PlayerInfoKey, "{\"Coins\": -5}"},
        {SaveKeys::PlayerInfoKey, "{\"Coins\": 10, \"Energy\": \"lots\"}"},
        {SaveKeys::PlayerInfoKey, "garbage"},
        {SaveKeys::StorehouseKey, "[{\"Id\": 12345}]"},
        {SaveKeys::ContentUnlockerKey, "{\"_unlockedSlotsCnt\": 99999999}"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Text);
        Device device;
        device.Store.SetString(c.Key, c.Text);
        device.Store.Flush();
        SaveWorld world(device);
        world.Start();
        EXPECT_EQ(world.Model->Log.Errors().size(), 1u);
        EXPECT_FALSE(device.Store.HasKey(c.Key)) << "never read again";
        bool keptAside = false;
        for (const auto& [key, value] : device.Store.Values())
            keptAside |= key.starts_with(std::string(c.Key) + ".broken-") && std::get<std::string>(value) == c.Text;
        EXPECT_TRUE(keptAside);
        EXPECT_EQ(world.Storehouse.Resources().size(), 0u);
    }
}

TEST(JsonSaveSystemTest, DataOfAnotherVersionIsNeverRead)
{
    Device device;
    // Unversioned keys without this version's marker, and a folder of an older version.
    device.Store.SetString(SaveKeys::SoundsKey, R"({"IsSoundEnabled":true,"IsMusicEnabled":false})");
    device.Store.SetInt(SaveKeys::UnlockedCellsCount, 9);
    device.Store.SetString("PlayerInfo_1.06", R"({"Coins": 9999})");
    device.Files.CreateDirectories("/data/Saves/1.06", nullptr);
    device.Files.Put("/data/Saves/1.06/Farm.json", "[]");
    SaveWorld world(device);
    world.Start();
    EXPECT_FALSE(world.Save->SoundSettingsSaved());
    EXPECT_EQ(world.CellsUnlocking.UnlockedCellsCount(), 0);
    EXPECT_NE(world.Model->Stats.Coins(), 9999);
    EXPECT_TRUE(world.Save->IsEmpty());
    EXPECT_THAT(world.Save->PreviousInstalledVersions(), ::testing::ElementsAre("/data/Saves/1.06"));

    // What this version writes carries its marker and is read back.
    world.Sound.ToggleMusic();
    world.Model->AddCells(1, 1);
    world.Model->Board.OnStateChanged();
    world.Settle();
    EXPECT_EQ(device.Store.GetString(SaveKeys::VersionMarker(SaveKeys::SoundsKey)), "1.07");
    EXPECT_TRUE(world.Save->SoundSettingsSaved());
    // The current version's own folder is no earlier installation.
    EXPECT_THAT(world.Save->PreviousInstalledVersions(), ::testing::ElementsAre("/data/Saves/1.06"));
}

TEST(JsonSaveSystemTest, EnergyCountsTheTimeAwayFromInstantsOnly)
{
    const auto start = Platform::ManualClock::DefaultStartDate();
    const struct
    {
        float Saved;
        double SecondsLater;
        float Expected;
    } cases[] = {
        {99.0f, 4 * 60, 100.0f},                // 99 + 2, capped
        {120.0f, 3600, 120.0f},                 // above the cap: unchanged
        {10.0f, 90, 10.75f},                    // fractions of a minute count
        {10.0f, -3600, 10.0f},                  // a clock set back gives nothing
        {10.0f, 20.0 * 365 * 24 * 3600, 100.0f} // far ahead: capped, no overflow
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.SecondsLater);
        Device device;
        {
            SaveWorld world(device, start);
            world.Start();
            world.Model->Stats.SetEnergy(c.Saved);
            world.Model->Stats.SetCoins(1);
            world.Save->Dispose();
        }
        SaveWorld later(device, start.AddSeconds(c.SecondsLater));
        later.Start();
        EXPECT_FLOAT_EQ(later.Model->Stats.Energy(), c.Expected);
    }
}

// A record of another service (houses, pots, feeding): saved on its own change, also between
// scenes, and not while it is being restored.
class CounterRecord final : public ISaveRecord
{
public:
    std::string Key() const override { return "Counter_1.07"; }
    Platform::Event<>& Changed() override { return ChangedEvent; }
    std::string Write(const Platform::LocalDateTime&) override { return std::to_string(Value); }
    bool Read(std::string_view text, const Platform::LocalDateTime&, std::string& error) override
    {
        if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
        {
            error = "not a number";
            return false;
        }
        Value = std::stoi(std::string(text));
        // A service that raises Changed while restoring must not save itself half-restored.
        ChangedEvent.Raise();
        return true;
    }
    int Value = 0;
    Platform::Event<> ChangedEvent;
};

// The houses' record as far as the storage slots care: the Storage house's level.
class StorageHouseRecord final : public ISaveRecord
{
public:
    explicit StorageHouseRecord(FakeStorageHouse& house) : _house(house) {}
    std::string Key() const override { return "Houses_1.07"; }
    Platform::Event<>& Changed() override { return _house.LevelChangedEvent; }
    std::string Write(const Platform::LocalDateTime&) override { return std::to_string(_house.Level); }
    bool Read(std::string_view text, const Platform::LocalDateTime&, std::string&) override
    {
        _house.SetLevel(std::stoi(std::string(text)));
        return true;
    }

private:
    FakeStorageHouse& _house;
};

TEST(JsonSaveSystemTest, ARestoredStorageLevelGrantsNoSlotAndALaterLevelUpGrantsOne)
{
    Device device;
    {
        SaveWorld world(device);
        StorageHouseRecord houses(world.StorageHouse);
        world.Save->AddRecord(houses);
        world.Start();
        world.StorageHouse.SetLevel(1);
        EXPECT_EQ(world.Unlocker.UnlockedStorageSlots(), 1) << "a level reached in play grants a slot";
        world.Save->Dispose();
    }
    for (int restart = 0; restart < 3; ++restart)
    {
        SaveWorld world(device);
        StorageHouseRecord houses(world.StorageHouse);
        world.Save->AddRecord(houses);
        world.Start();
        EXPECT_EQ(world.StorageHouse.Level, 1);
        EXPECT_EQ(world.Unlocker.UnlockedStorageSlots(), 1) << "restart " << restart;
        EXPECT_EQ(world.Storehouse.AvailableSlotsCount(), StoreHouse::InitialUnlockedSlotsCount + 1);
        world.Save->Dispose();
    }
    SaveWorld world(device);
    StorageHouseRecord houses(world.StorageHouse);
    world.Save->AddRecord(houses);
    world.Start();
    world.StorageHouse.SetLevel(2);
    EXPECT_EQ(world.Unlocker.UnlockedStorageSlots(), 2);
}

TEST(JsonSaveSystemTest, RecordsOfOtherServicesAreSavedBetweenScenesButNotWhileRestoring)
{
    Device device;
    {
        CounterRecord counter;
        SaveWorld world(device);
        world.Save->AddRecord(counter);
        world.Start();
        world.Save->DeInit();
        counter.Value = 42;
        counter.ChangedEvent.Raise();
        world.Save->SaveNow();
    }
    EXPECT_EQ(device.Store.GetString("Counter_1.07"), "42");
    CounterRecord counter;
    SaveWorld world(device);
    world.Save->AddRecord(counter);
    world.Start();
    EXPECT_EQ(counter.Value, 42);
    EXPECT_FALSE(world.Save->HasPendingChanges()) << "restoring stages nothing";
}

} // namespace
} // namespace Hearthly::Merge::Save::Testing

namespace Hearthly::Merge::Save::Testing
{
namespace
{

TEST(JsonSaveSystemTest, AWriteCutOffByACrashLeavesNoTemporaryFileAfterTheNextStart)
{
    Device device;
    device.Files.Put("/data/Saves/1.07/.Farm.json.tmp-123-4", "[{\"Col");
    device.Files.Put("/data/Saves/1.07/Notes.txt", "not ours");
    SaveWorld world(device);
    world.Start();
    EXPECT_THAT(device.Files.FileNames(), ::testing::ElementsAre("/data/Saves/1.07/Notes.txt"));
}

} // namespace
} // namespace Hearthly::Merge::Save::Testing
