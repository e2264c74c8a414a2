#pragma once

#include "Analytics/LogAnalytics.h"
#include "CellUnlockingSystem/CellUnlockingSystem.h"
#include "ContentUnlocker/ContentUnlocker.h"
#include "GridItemsAppearanceChecker/GridItemsAppearanceChecker.h"
#include "Platform/MemoryFileSystem.h"
#include "Platform/MemoryKeyValueStore.h"
#include "Platform/NullAudio.h"
#include "Platform/WorkerPool.h"
#include "SaveSystem/JsonSaveSystem.h"
#include "SoundManager/SoundManager.h"
#include "Storehouse/StoreHouse.h"
#include "Support/GameModelFixture.h"

#include <memory>

namespace Hearthly::Merge::Save::Testing
{

// The device a game runs on: its store and its files, which outlive one run of the game.
struct Device
{
    Platform::MemoryKeyValueStore Store;
    Platform::MemoryFileSystem Files;

    // A power loss: whatever was not durable is gone.
    void Crash()
    {
        Store.LoseUnflushed();
        Files.Crash();
    }
};

// The Storage house as the slots see it; its level is saved by StorageHouseRecord.
class FakeStorageHouse final : public IHouseLevel
{
public:
    HouseId GetHouseId() const override { return HouseId::Storage; }
    int32_t CurrentLevel() const override { return Level; }
    Platform::Event<>& LevelChanged() override { return LevelChangedEvent; }
    void SetLevel(int32_t level)
    {
        Level = level;
        LevelChangedEvent.Raise();
    }
    int32_t Level = 0;
    Platform::Event<> LevelChangedEvent;
};

// One run of the game on a device: the board model, the services whose records are saved, and
// the save system, on a manual clock. Workers are real threads; Settle() waits for them.
struct SaveWorld
{
    explicit SaveWorld(Device& device, Platform::LocalDateTime start = Platform::ManualClock::DefaultStartDate(),
                       ISaveMirror* mirror = nullptr)
        : Model(std::make_unique<Merge::Testing::GameModelWorld>()), Analytics(Model->Log),
          Unlocker(Model->Info(), Model->Pack().Storehouse, Model->GameMessageService, {&StorageHouse}),
          Storehouse(Analytics, Unlocker, Model->Factories.StorehouseItems, Model->Log),
          CellsUnlocking(Model->Pack().CellUnlock), Appearance(Model->Board), Sound(Audio, Model->Log),
          Workers(Model->Loop, 1)
    {
        Model->Clock.SetLocalNow(start);
        Save = std::make_unique<JsonSaveSystem>(JsonSaveSystem::Services{
            .Board = Model->Board,
            .CellItems = Model->Factories.CellItems,
            .Config = Model->Pack().Game,
            .Chests = Model->Pack().Chests,
            .Stats = Model->Stats,
            .Storehouse = Storehouse,
            .ContentUnlocker = Unlocker,
            .CellsUnlocking = CellsUnlocking,
            .Appearance = Appearance,
            .Sound = Sound,
            .Store = device.Store,
            .Files = device.Files,
            .Workers = Workers,
            .Loop = Model->Loop,
            .Clock = Model->Clock,
            .Log = Model->Log,
            .PersistentDataPath = "/data",
            .ScenesLoader = nullptr,
            .Mirror = mirror,
        });
        Save->SetActiveScene("Farm");
    }

    ~SaveWorld()
    {
        Save.reset();
        Workers.WaitIdle();
        Storehouse.Dispose();
        Appearance.Dispose();
        Model->Board.Clear();
    }

    // What a start does: records, then the board (or nothing when there is none), then saving.
    bool Start()
    {
        Save->LoadRecords();
        bool restored = false;
        if (!Save->IsEmpty())
        {
            auto load = Save->LoadFromSave();
            Settle();
            restored = load.IsCompleted() && load.Result();
        }
        Save->Init();
        return restored;
    }

    // Lets the save loop run its turns and the workers finish.
    void Settle(int turns = 5)
    {
        for (int i = 0; i < turns; ++i)
        {
            Model->Loop.AdvanceBy(JsonSaveSystem::LoopWaitMs);
            Workers.WaitIdle();
            Model->Loop.RunDue();
        }
    }

    std::string Board() const { return Save->GetGridJson(); }

    std::unique_ptr<Merge::Testing::GameModelWorld> Model;
    Platform::NullAudio Audio;
    LogAnalytics Analytics;
    FakeStorageHouse StorageHouse;
    ContentUnlocker Unlocker;
    StoreHouse Storehouse;
    CellUnlockingSystem CellsUnlocking;
    GridItemsAppearance::GridItemsAppearanceChecker Appearance;
    SoundManager Sound;
    Platform::WorkerPool Workers;
    std::unique_ptr<JsonSaveSystem> Save;
};

} // namespace Hearthly::Merge::Save::Testing
