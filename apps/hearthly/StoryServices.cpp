/*
 * Builds the story's services in dependency order and takes them down again. The seeds gate,
 * houses and feeding adapters come first, then the tasks system that is handed pointers to them,
 * then the find service that is handed the tasks system. Teardown starts from the find service.
 */
#include "StoryServices.h"

#include <utility>

namespace Hearthly::Merge::App
{

StoryServices::StoryServices(Services services)
    : _seeds(std::move(services.Seeds), services.Store),
      _tutorial(services.Board, &services.Selection, services.Config)
{
    if (services.Buildings != nullptr)
    {
        _houses = std::make_unique<StoryHouses>(*services.Buildings);
    }
    if (services.Feeding != nullptr)
    {
        _feeding = std::make_unique<FeedingTaskFeeding>(*services.Feeding);
    }
    TaskExecutorServices executors;
    // The Services fields are references, so these addresses are those of the caller's objects,
    // not of the by-value parameter, and they outlive this constructor.
    executors.Grid = &services.Board;
    executors.CellItemsFactory = &services.CellItems;
    executors.PlayerInfo = &services.PlayerInfo;
    executors.Storehouse = &services.Storehouse;
    executors.GameMessages = &services.GameMessages;
    executors.SellingItemsSystem = &services.SellingItems;
    executors.Checker = &services.Checker;
    executors.SeedsGate = &_seeds;
    // Stays null when the matching service was not given.
    executors.Houses = _houses.get();
    executors.Feeding = _feeding.get();
    executors.Scheduler = &services.Loop;
    executors.Log = &services.Log;
    TaskModelServices models;
    models.Store = &services.Store;
    models.Scheduler = &services.Loop;
    models.Log = &services.Log;
    models.Analytics = &services.Analytics;
    models.ScenesLoader = &services.ScenesLoader;
    models.Checker = &services.Checker;
    _tasks = std::make_unique<TasksSystem>(executors, TaskModelFactory(models), &_tutorial);
    _find = std::make_unique<FindSelect>(services.Board, _tasks.get(), _markers, services.MergeChains, &services.Loop);
}

StoryServices::~StoryServices()
{
    Dispose();
}

void StoryServices::Dispose()
{
    // The find service holds a pointer to the tasks system, so it goes first. Find() must not be
    // called after this.
    _find.reset();
    if (_tasks)
    {
        _tasks->Dispose();
    }
    _tutorial.SetActiveTutorialTask(nullptr);
}

} // namespace Hearthly::Merge::App
