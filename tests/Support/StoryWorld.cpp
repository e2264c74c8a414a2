/*
 * Runs task stories on a board world, with simple storage and houses behind the task system.
 * Start() turns the authored records into a graph and sets up a system on it; Restart() repeats
 * this while the key-value store, board and houses keep their state. The system must always go
 * before the graph it was set up on.
 */
#include "Support/StoryWorld.h"

#include "Core/ItemLevelMatch.h"
#include "GameModel/CellHelper.h"
#include "GameModel/ICellItem.h"

#include <algorithm>

namespace Hearthly::Merge::Testing
{

void ListStorehouse::AddResource(std::shared_ptr<ICellItem> resource)
{
    Items.push_back(resource);
    _added.Raise(resource);
    _changed.Raise();
}

void ListStorehouse::RemoveResource(const std::shared_ptr<ICellItem>& item)
{
    auto it = std::find(Items.begin(), Items.end(), item);
    // An item that is not stored raises no event, and only the first match is erased.
    if (it != Items.end())
    {
        Items.erase(it);
        _removed.Raise(item);
        _changed.Raise();
    }
}

int32_t ListStorehouse::GetResourcesCnt(ItemId resourceId, int32_t level) const
{
    return static_cast<int32_t>(GetResources(resourceId, level).size());
}

IStorehouse::ItemList ListStorehouse::GetResources(ItemId itemId, int32_t level) const
{
    ItemList found;
    for (const auto& item : Items)
    {
        if (ItemLevelMatch::Matches(item->Id(), CellHelper::GetLevel(*item), itemId, level))
        {
            found.push_back(item);
        }
    }
    return found;
}

Platform::Task<void> TestHouses::LevelUp(HouseId houseId, int32_t durationSeconds, int32_t grade, int32_t stars)
{
    ++LevelUpCalls;
    const int index = static_cast<int>(houseId);
    Remaining[index] = durationSeconds;
    // Counts down once per Delay(1000), so a duration of 3 takes three delays; with 0 the level is
    // set without waiting.
    while (Remaining[index] > 0)
    {
        co_await _loop.Delay(1000);
        --Remaining[index];
    }
    // Six levels per grade: grade 1 with 0 stars gives 1, grade 2 with 3 stars gives 6 + 3 + 1 =
    // 10.
    Levels[index] = grade == 0 ? 0 : (grade - 1) * 6 + stars + 1;
}

StoryWorld::StoryWorld()
    : Selling(World.Board, World.Info(), World.Log), TutorialState(World.Board, nullptr, World.Pack().Game)
{
}

StoryWorld::~StoryWorld()
{
    // The graph is declared after System, so without this it would be destroyed first.
    System.reset();
}

void StoryWorld::Start()
{
    // Drops the old system before its graph is replaced on the next line.
    System.reset();
    _graph = std::make_unique<TasksGraph>(_nodes);
    TaskExecutorServices services;
    services.Grid = &World.Board;
    services.CellItemsFactory = &World.Factories.CellItems;
    services.PlayerInfo = &World.Info();
    services.Storehouse = &Storehouse;
    services.GameMessages = &World.GameMessageService;
    services.SellingItemsSystem = &Selling;
    services.Checker = &Checker;
    services.SeedsGate = &Seeds;
    services.Houses = &Houses;
    services.Scheduler = &World.Loop;
    services.Log = &World.Log;
    TaskModelServices modelServices;
    modelServices.Store = &Store;
    modelServices.Scheduler = &World.Loop;
    modelServices.Log = &World.Log;
    modelServices.Checker = &Checker;
    System = std::make_unique<TasksSystem>(services, TaskModelFactory(modelServices), &TutorialState);
    System->InitExecutors(*_graph);
}

void StoryWorld::Restart()
{
    System.reset();
    Start();
}

BaseTaskModel& StoryWorld::Model(const std::string& name)
{
    // Needs Start() to have run, as System is empty until then.
    auto* model = System->FindModel(name);
    EXPECT_NE(model, nullptr) << name;
    return *model;
}

} // namespace Hearthly::Merge::Testing
