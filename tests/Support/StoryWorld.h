#pragma once

#include "Config/AchievementTaskConfig.h"
#include "Config/AvailableTaskConfig.h"
#include "Config/DialogConfig.h"
#include "Config/DoItTaskConfig.h"
#include "Config/DoItWithTaskConfig.h"
#include "Config/RemoveTaskConfig.h"
#include "Config/UpgradeTaskConfig.h"
#include "Config/TaskGraphConfig.h"
#include "Platform/MemoryKeyValueStore.h"
#include "RequiredResourcesChecker/RequiredResourcesChecker.h"
#include "SellingItemsSystem/SellingItemsSystem.h"
#include "Storehouse/IStorehouse.h"
#include "Support/GameModelFixture.h"
#include "TaskModel/TaskModelFactory.h"
#include "TasksSystem/ITaskHouses.h"
#include "TasksSystem/NullSeedsGate.h"
#include "TasksSystem/TasksGraph.h"
#include "TasksSystem/TasksSystem.h"
#include "Tutorial/Tutorial.h"

#include <memory>
#include <string>
#include <vector>

namespace Hearthly::Merge::Testing
{

// A storehouse that only keeps a list: enough for tasks that take stored items.
class ListStorehouse final : public IStorehouse
{
public:
    const ItemList& Resources() const override { return Items; }
    void AddResource(std::shared_ptr<ICellItem> resource) override;
    void RemoveResource(const std::shared_ptr<ICellItem>& item) override;
    int32_t GetResourcesCnt(ItemId resourceId, int32_t level) const override;
    ItemList GetResources(ItemId itemId, int32_t level) const override;
    bool IsSkipped() const override { return false; }
    void SetIsSkipped(bool) override {}
    void Update() override {}
    int32_t AvailableSlotsCount() const override { return 20; }
    int32_t FreeSlotsCount() const override { return 20 - static_cast<int32_t>(Items.size()); }
    Platform::Event<>& Changed() override { return _changed; }
    Platform::Event<std::shared_ptr<ICellItem>>& ItemAdded() override { return _added; }
    Platform::Event<std::shared_ptr<ICellItem>>& ItemRemoved() override { return _removed; }
    Platform::Event<>& SlotUnlocked() override { return _changed; }

    ItemList Items;

private:
    Platform::Event<> _changed;
    Platform::Event<std::shared_ptr<ICellItem>> _added;
    Platform::Event<std::shared_ptr<ICellItem>> _removed;
};

// Houses for upgrade tasks: levels and a count-down on the run loop.
class TestHouses final : public ITaskHouses
{
public:
    explicit TestHouses(Platform::Scheduler& loop) : _loop(loop) {}
    bool HasHouse(HouseId) const override { return true; }
    int32_t CurrentLevel(HouseId houseId) const override { return Levels[static_cast<int>(houseId)]; }
    void SetLevel(HouseId houseId, int32_t level) override { Levels[static_cast<int>(houseId)] = level; }
    int32_t RemainingUpgradeTime(HouseId houseId) const override { return Remaining[static_cast<int>(houseId)]; }
    Platform::Task<void> LevelUp(HouseId houseId, int32_t durationSeconds, int32_t grade, int32_t stars) override;

    int32_t Levels[5] = {0, 0, 0, 0, 0};
    int32_t Remaining[5] = {0, 0, 0, 0, 0};
    int LevelUpCalls = 0;

private:
    Platform::Scheduler& _loop;
};

// A whole task world on the small board configs: store, checker, selling, tutorial, the system,
// and helpers to author graphs in code.
//
//   StoryWorld story;
//   auto& a = story.Add<Config::AvailableTaskConfig>("A");
//   a.IsFirstTask = true; a.RequiredResources = {{ItemId::Log, 1, 1}};
//   story.Start();
class StoryWorld
{
public:
    StoryWorld();
    // On a whole content pack (the shipped one); the pack must outlive the world.
    explicit StoryWorld(const Config::ContentPack& pack);
    ~StoryWorld();

    template <typename T>
    T& Add(const std::string& name)
    {
        auto record = std::make_shared<T>();
        record->Name = name;
        T& ref = *record;
        _nodes.push_back(std::move(record));
        return ref;
    }
    // a's NextNodes gets b.
    static void Link(Config::TaskConfig& a, const Config::TaskConfig& b) { a.AddNextOpenTask(&b); }

    // Builds the graph from the records added and sets the system up.
    void Start();
    // Tears the system down and sets it up again on the same store (a restart).
    void Restart();
    BaseTaskModel& Model(const std::string& name);
    // Uses the pack's first task graph instead of records added in code.
    void StartWith(const Config::TaskGraphConfig& graph);

    GameModelWorld World;
    Platform::MemoryKeyValueStore Store;
    ListStorehouse Storehouse;
    RequiredResourcesChecker Checker{Storehouse, World.Board};
    SellingItemsSystem Selling;
    NullSeedsGate Seeds;
    TestHouses Houses{World.Loop};
    Tutorial TutorialState;
    std::unique_ptr<TasksSystem> System;

private:
    std::vector<std::shared_ptr<Config::TaskConfig>> _nodes;
    std::unique_ptr<TasksGraph> _graph;
};

} // namespace Hearthly::Merge::Testing
