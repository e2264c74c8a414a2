/*
 * Runs single tasks through a whole TasksSystem to check what they ask of the services around it:
 * a real buildings service for an upgrade, a recording one for feeding. Each test first starts a
 * StoryWorld, then drops its system and builds another over the same board, store and loop with
 * the wanted service plugged in. InitExecutors then gets a graph around the same config record,
 * and only after that are items placed and the task opened or executed.
 */
#include "Support/StoryWorld.h"

#include "Buildings/BuildingConfig.h"
#include "Buildings/BuildingsService.h"
#include "Config/DoItWithTaskConfig.h"
#include "Config/UpgradeTaskConfig.h"
#include "FeedingSystem/IFeedingSystem.h"
#include "TaskModel/DoItWithTaskModel.h"
#include "TasksSystem/BuildingsTaskHouses.h"
#include "TasksSystem/FeedingTaskFeeding.h"

#include <gtest/gtest.h>

using namespace Hearthly::Merge;
using namespace Hearthly::Merge::Testing;

namespace
{

// Records what the tasks ask the feeding system.
class RecordingFeeding final : public ITaskFeeding
{
public:
    void FeedCharacter(ItemId characterId, ItemId dish, int32_t count) override
    {
        // Kept in call order, so the size of the list tells how often a character was fed.
        Fed.push_back({characterId, dish, count});
    }
    struct Meal
    {
        ItemId Character;
        ItemId Dish;
        int32_t Count;
    };
    std::vector<Meal> Fed;
};

TEST(EconomyExecutorsTest, AnUpgradeTaskRaisesTheRealHouseAfterItsBuildTime)
{
    StoryWorld story;
    story.World.AddCells(4, 3);
    const auto& shipped = GameModelWorld::ShippedContent();
    // House data and texts come from the shipped pack, but time comes from the story world, so
    // advancing its loop also moves the building work.
    BuildingsService buildings(shipped.Houses, story.World.Loop, story.World.Clock, shipped.Texts, story.World.Log);
    BuildingsTaskHouses houses(buildings);
    auto& upgrade = story.Add<Config::UpgradeTaskConfig>("Coop");
    upgrade.IsFirstTask = true;
    upgrade.HouseId = HouseId::ChickenCoop;
    upgrade.NextBuildingLevel = 1;
    upgrade.NextLevelStarsCount = 2;
    upgrade.BuildTimeSeconds = 5;
    upgrade.RequiredResources = {{ItemId::Stone, 1, 1}};
    upgrade.Rewards = {{ItemId::Coin, 1, 1}};
    story.Start();
    // The story world's houses are replaced by the real service for this test.
    story.System.reset();
    {
        TaskExecutorServices s;
        s.Grid = &story.World.Board;
        s.CellItemsFactory = &story.World.Factories.CellItems;
        s.PlayerInfo = &story.World.Info();
        s.Storehouse = &story.Storehouse;
        s.GameMessages = &story.World.GameMessageService;
        s.SellingItemsSystem = &story.Selling;
        s.Checker = &story.Checker;
        s.SeedsGate = &story.Seeds;
        // The adapter passes the task's level-up on to the real service, so the house inspected
        // below is the one the task changes.
        s.Houses = &houses;
        s.Scheduler = &story.World.Loop;
        s.Log = &story.World.Log;
        TaskModelServices m;
        m.Store = &story.Store;
        m.Scheduler = &story.World.Loop;
        m.Log = &story.World.Log;
        m.Checker = &story.Checker;
        story.System = std::make_unique<TasksSystem>(s, TaskModelFactory(m), &story.TutorialState);
    }
    // The record is already owned by the story world. The empty deleter lets the graph share it
    // without deleting it a second time.
    TasksGraph graph({std::shared_ptr<Config::TaskConfig>(&upgrade, [](Config::TaskConfig*) {})});
    story.System->InitExecutors(graph);
    story.World.Place({0, 0}, ItemId::Stone, 1);
    auto& model = *story.System->FindModel("Coop");
    ASSERT_TRUE(story.System->Execute(model));
    auto* coop = buildings.Find(HouseId::ChickenCoop);
    ASSERT_NE(coop, nullptr);
    EXPECT_LT(coop->CurrentLevel(), 1) << "a ruin until the build time is over";
    // The build time is 5 seconds: at 4000 ms the task is still running, and the next 1000 ms
    // complete both house and task.
    story.World.Loop.AdvanceBy(4000);
    EXPECT_FALSE(model.IsExecuted());
    story.World.Loop.AdvanceBy(1000);
    // The service's level is a different scale from the config's NextBuildingLevel: 1 with two
    // stars becomes 3.
    EXPECT_EQ(coop->CurrentLevel(), 3) << "grade 1, two stars";
    EXPECT_TRUE(model.IsExecuted());
    // The result is read without advancing the loop, so taking the rewards has to be complete when
    // the call returns.
    EXPECT_TRUE(story.System->TakeRewards(model).Result());
}

// Dishes put on the board while the task is open, or standing there already when it opens (then no
// later change of the board is needed).
TEST(EconomyExecutorsTest, EnoughDishesOnTheBoardFeedTheCharacterOnce)
{
  // Each pass builds its own story world, so no saved state or dish from the first can influence
  // the second.
  for (const bool alreadyThere : {false, true})
  {
    SCOPED_TRACE(alreadyThere ? "dishes there before the task opens" : "dishes put on the open task's board");
    StoryWorld story;
    story.World.AddCells(4, 3);
    RecordingFeeding feeding;
    auto& feed = story.Add<Config::DoItWithTaskConfig>("Feed");
    feed.CharacterId = ItemId::Cow;
    feed.FromResource = ItemId::Pot;
    feed.RequiredResourceId = ItemId::AppleJuce;
    // One dish is enough, while two are placed below. The surplus dish is what shows that the task
    // feeds once and then stops.
    feed.RequiredResourcesCount = 1;
    feed.Rewards = {{ItemId::Coin, 1, 1}};
    story.Start();
    // Emptied before the new system is made: assigning over it would keep the old one alive on the
    // same board and store while the new one is being built.
    story.System.reset();
    {
        TaskExecutorServices s;
        s.Grid = &story.World.Board;
        s.CellItemsFactory = &story.World.Factories.CellItems;
        s.PlayerInfo = &story.World.Info();
        s.Storehouse = &story.Storehouse;
        s.GameMessages = &story.World.GameMessageService;
        s.SellingItemsSystem = &story.Selling;
        s.Checker = &story.Checker;
        s.SeedsGate = &story.Seeds;
        s.Feeding = &feeding;
        s.Scheduler = &story.World.Loop;
        s.Log = &story.World.Log;
        TaskModelServices m;
        m.Store = &story.Store;
        m.Scheduler = &story.World.Loop;
        m.Log = &story.World.Log;
        m.Checker = &story.Checker;
        story.System = std::make_unique<TasksSystem>(s, TaskModelFactory(m), &story.TutorialState);
    }
    TasksGraph graph({std::shared_ptr<Config::TaskConfig>(&feed, [](Config::TaskConfig*) {})});
    story.System->InitExecutors(graph);
    // The cast is needed for the produced counter, which the base model does not offer here; it
    // holds because the factory picks the class from the config's kind.
    auto& model = static_cast<DoItWithTaskModel&>(*story.System->FindModel("Feed"));
    if (alreadyThere)
    {
        story.World.Place({1, 1}, ItemId::AppleJuce, 1);
        story.World.Place({2, 1}, ItemId::AppleJuce, 1);
        // Nothing is placed after this line, so the opening itself has to look at the board and
        // find the dishes.
        model.SetIsOpen(true);
    }
    else
    {
        model.SetIsOpen(true);
        story.World.Place({1, 1}, ItemId::AppleJuce, 1);
        story.World.Place({2, 1}, ItemId::AppleJuce, 1);
    }
    // The loop is never advanced, so the feeding must happen during the placing or opening call
    // itself.
    ASSERT_EQ(feeding.Fed.size(), 1u);
    EXPECT_EQ(feeding.Fed[0].Character, ItemId::Cow);
    EXPECT_EQ(feeding.Fed[0].Dish, ItemId::AppleJuce);
    // Stays at the required 1 although two dishes are on the board.
    EXPECT_EQ(model.ProducedItemsCounter(), 1);
  }
}

} // namespace
