#pragma once

#include "FindSelectSystem/FindSelect.h"
#include "StoryHouses.h"
#include "TaskModel/TaskModelFactory.h"
#include "StorySeedsGate.h"
#include "TasksSystem/FeedingTaskFeeding.h"
#include "TasksSystem/TasksGraph.h"
#include "TasksSystem/TasksSystem.h"
#include "TutorialSelection/TutorialSelectionPool.h"
#include "Tutorial/Tutorial.h"

#include <memory>

namespace Hearthly::Platform
{
class IKeyValueStore;
class ILog;
class Scheduler;
} // namespace Hearthly::Platform

namespace Hearthly::Merge::Config
{
class IConfig;
class IMergeChainConfig;
} // namespace Hearthly::Merge::Config

namespace Hearthly::Merge
{
class CellItemFactory;
class Grid;
class IAnalytics;
class IBuildingsService;
class IFeedingSystem;
class IGameMessages;
class IPlayerInfo;
class IScenesLoader;
class ISelectionManager;
class ISellingItemsSystem;
class IStorehouse;
class RequiredResourcesChecker;
} // namespace Hearthly::Merge

namespace Hearthly::Merge::App
{

// The story's application services, from launch to quit: the tutorial state, the tasks system
// with its executors' and models' services, the find service with its markers. Each game scene
// hands its graph to the tasks system once its board is up.
class StoryServices
{
public:
    struct Services
    {
        Grid& Board;
        CellItemFactory& CellItems;
        IPlayerInfo& PlayerInfo;
        IStorehouse& Storehouse;
        IGameMessages& GameMessages;
        ISellingItemsSystem& SellingItems;
        RequiredResourcesChecker& Checker;
        ISelectionManager& Selection;
        IAnalytics& Analytics;
        IScenesLoader& ScenesLoader;
        const Config::IConfig& Config;
        Config::IMergeChainConfig& MergeChains;
        Platform::IKeyValueStore& Store;
        Platform::Scheduler& Loop;
        Platform::ILog& Log;
        // May be null: upgrades then only wait their build time.
        IBuildingsService* Buildings = nullptr;
        // May be null: produce-with tasks then feed nobody.
        IFeedingSystem* Feeding = nullptr;
        // The game scene's seeds spawner while a scene is up, else null (may be empty).
        StorySeedsGate::SpawnerSource Seeds;
    };

    explicit StoryServices(Services services);
    ~StoryServices();
    StoryServices(const StoryServices&) = delete;
    StoryServices& operator=(const StoryServices&) = delete;

    // Drops the executors and models (before the board and the factories go).
    void Dispose();

    Merge::Tutorial& TutorialState() { return _tutorial; }
    TasksSystem& Tasks() { return *_tasks; }
    FindSelect& Find() { return *_find; }
    TutorialSelectionPool& Markers() { return _markers; }
    // The houses as the story sees them, or nullptr without houses.
    StoryHouses* Houses() { return _houses.get(); }

private:
    StorySeedsGate _seeds;
    std::unique_ptr<StoryHouses> _houses;
    std::unique_ptr<FeedingTaskFeeding> _feeding;
    Merge::Tutorial _tutorial;
    std::unique_ptr<TasksSystem> _tasks;
    TutorialSelectionPool _markers;
    std::unique_ptr<FindSelect> _find;
};

} // namespace Hearthly::Merge::App
