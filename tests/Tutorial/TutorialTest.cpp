/*
 * Tests the tutorial state on its own, without the tasks system: a task model is made by hand and
 * set as the current step. From the step's elements and the board, the state works out which items
 * are hidden, answers whether an item may be touched, and raises Changed when that picture
 * changes. Board changes make it compute the hidden items again, so the tests alter cells after
 * setting a step and compare the answers.
 */
#include "Support/StoryWorld.h"

#include "FindSelectSystem/FindSelect.h"
#include "GameModel/ICellItem.h"
#include "TaskModel/TaskModel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Hearthly::Merge;
using namespace Hearthly::Merge::Testing;
using ::testing::ElementsAre;

namespace
{

class TutorialTest : public ::testing::Test
{
protected:
    TutorialTest()
    {
        World.AddCells(4, 3);
        TaskModelServices services;
        services.Store = &Store;
        services.Scheduler = &World.Loop;
        services.Log = &World.Log;
        Model = std::make_unique<TaskModel>(services);
    }

    // The name and the tutorial flag go in before Init reads the record. The tutorial gets a plain
    // pointer, so the fixture keeps owning the model.
    void Activate(Config::AvailableTaskConfig& config)
    {
        config.Name = "Step";
        config.IsTutorial = true;
        Model->Init(config);
        Subject.SetActiveTutorialTask(Model.get());
    }

    GameModelWorld World;
    Hearthly::Platform::MemoryKeyValueStore Store;
    Tutorial Subject{World.Board, nullptr, World.Pack().Game};
    // Declared last, so it is destroyed first, before the store, loop and log its services point
    // to.
    std::unique_ptr<TaskModel> Model;
};

TEST_F(TutorialTest, WithoutAStepEveryItemIsActive)
{
    auto log = World.Place({0, 0}, ItemId::Log, 2);
    EXPECT_FALSE(Subject.IsActive());
    EXPECT_TRUE(Subject.ProcessPointerDown(*log));
    EXPECT_EQ(Subject.CurrentTutorialTask(), nullptr);
}

TEST_F(TutorialTest, OnlyTheStepsKindAndLevelStayActiveAndLockedMarkersToo)
{
    auto wheat1 = World.Place({0, 0}, ItemId::Log, 1);
    auto wheat2 = World.Place({1, 0}, ItemId::Log, 2);
    auto marker = World.Place({2, 0}, ItemId::LockedCellMarker, 1);
    auto apple = World.Place({3, 0}, ItemId::Apple, 1);
    Config::AvailableTaskConfig config;
    // The level 1 log is listed twice on purpose: a repeated element must not change which items
    // are active.
    config.Tutorial.TutorialElements = {{ItemId::Log, 1}, {ItemId::Log, 1}, {ItemId::Apple, 1}};
    config.Tutorial.DontSendToStorage = true;
    int changed = 0;
    auto c = Subject.Changed().Subscribe([&] { ++changed; });
    Activate(config);
    EXPECT_EQ(changed, 1);
    EXPECT_TRUE(Subject.IsElementActiveInTutorialStep(*wheat1));
    EXPECT_FALSE(Subject.IsElementActiveInTutorialStep(*wheat2));
    EXPECT_FALSE(Subject.ProcessPointerUp(*wheat2));
    EXPECT_TRUE(Subject.IsElementActiveInTutorialStep(*marker));
    EXPECT_TRUE(Subject.IsElementActiveInTutorialStep(*apple)) << "a kind without levels matches level 1";
    ASSERT_NE(Subject.CurrentTutorialTask(), nullptr);
    EXPECT_TRUE(Subject.CurrentTutorialTask()->DontSendToStorage);
    // Removes the level 2 log, the only item the step was hiding, so the hidden list must become
    // empty.
    World.Board.ClearCell({1, 0});
    EXPECT_TRUE(Subject.InvisibleCellItems().empty()) << "recomputed on every board change";
}

TEST_F(TutorialTest, ChangedIsRaisedForANewStepOrNewlyHiddenItemsNotForEveryBoardChange)
{
    World.Place({0, 0}, ItemId::Log, 1);
    Config::AvailableTaskConfig config;
    config.Tutorial.TutorialElements = {{ItemId::Log, 1}};
    int changed = 0;
    auto c = Subject.Changed().Subscribe([&] { ++changed; });
    // Placed before the step begins. It becomes hidden with the step, and both facts are covered
    // by the one event that follows.
    World.Place({1, 0}, ItemId::Stone, 1);
    EXPECT_EQ(changed, 0) << "without a step nothing is hidden";
    Activate(config);
    EXPECT_EQ(changed, 1);
    World.Board.ClearCell({0, 0});
    World.Place({2, 0}, ItemId::Log, 1);
    EXPECT_EQ(changed, 1) << "the step's own kind moved: the hidden items are the same";
    // An apple is not part of the step, so it is newly hidden and the event is due.
    auto apple = World.Place({3, 0}, ItemId::Apple, 1);
    EXPECT_EQ(changed, 2);
    EXPECT_FALSE(Subject.IsElementActiveInTutorialStep(*apple));
    Subject.SetActiveTutorialTask(nullptr);
    EXPECT_EQ(changed, 3);
    EXPECT_TRUE(Subject.IsElementActiveInTutorialStep(*apple));
}

TEST_F(TutorialTest, AFullBoardOrAnExecutedStepWithoutRoomShowsEverything)
{
    auto other = World.Place({0, 0}, ItemId::Stone, 2);
    Config::AvailableTaskConfig config;
    config.Tutorial.TutorialElements = {{ItemId::Log, 1}};
    // Four coins need four free cells once the step is executed. This number sets the threshold
    // tested below.
    config.Rewards = {{ItemId::Coin, 4, 1}};
    Activate(config);
    EXPECT_FALSE(Subject.IsElementActiveInTutorialStep(*other));
    Model->SetExecuted();
    World.FillBoardLeaving(3);
    EXPECT_TRUE(Subject.IsElementActiveInTutorialStep(*other)) << "four reward items, three free cells";
    // The fourth cell is free now and 4 is enough for 4, so the step hides other items again.
    World.Board.ClearCell({1, 0});
    ASSERT_EQ(World.Board.FreeCellsCount(), 4);
    EXPECT_FALSE(Subject.IsElementActiveInTutorialStep(*other));
    World.FillBoardLeaving(0);
    EXPECT_TRUE(Subject.IsElementActiveInTutorialStep(*other));
}

TEST_F(TutorialTest, PanelGateFollowsTheStepsElements)
{
    Config::AvailableTaskConfig config;
    // The third field is the element's own flag. It wins over the general setting: stone still
    // gets its panel, while clay, which is not listed, falls back to the setting.
    config.Tutorial.TutorialElements = {{ItemId::Log, 1, true}, {ItemId::Stone, 1, false}};
    config.Tutorial.DontShowPanelForAllElements = true;
    Activate(config);
    EXPECT_TRUE(Subject.DontShowPanelFor(ItemId::Log, 1));
    EXPECT_FALSE(Subject.DontShowPanelFor(ItemId::Stone, 1));
    EXPECT_TRUE(Subject.DontShowPanelFor(ItemId::Clay, 1));
    Subject.SetActiveTutorialTask(nullptr);
    EXPECT_FALSE(Subject.DontShowPanelFor(ItemId::Log, 1));
}

} // namespace
