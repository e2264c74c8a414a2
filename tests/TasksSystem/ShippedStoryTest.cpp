/*
 * Plays the opening of the shipped story from a fresh start and checks that dialogs, merges and
 * rewards lead from one task to the next. The helpers act as the player would: tap a dialog to its
 * end, lay out a row and merge it, hand in a task and take its rewards. The dialog and reward
 * helpers also give the loop a pass, so follow-up tasks can open before the test looks at them.
 */
#include "Support/StoryWorld.h"

#include "GameModel/Cell.h"
#include "GameModel/ICellItem.h"
#include "TaskModel/DialogModel.h"

#include <gtest/gtest.h>

using namespace Hearthly::Merge;
using namespace Hearthly::Merge::Testing;

namespace
{

// The first minutes of the shipped story on a small board of the shipped kinds.
class ShippedStoryTest : public ::testing::Test
{
protected:
    ShippedStoryTest() : Story(GameModelWorld::ShippedContent())
    {
        Story.World.AddCells(5, 4);
    }

    void TapThroughDialog()
    {
        auto* dialog = Story.System->GetActiveDialog();
        // A failed ASSERT leaves this helper only; the calling test carries on with its next line.
        ASSERT_NE(dialog, nullptr);
        // Completing a phrase returns false once none is left, so the empty body walks through
        // them all, the last of which finishes the dialog.
        while (dialog->CompleteNextPhrase())
        {
        }
        Story.World.Loop.AdvanceBy(0);
    }

    void MergeRow(int row, ItemId id, int32_t level)
    {
        Story.World.Place({0, row}, id, level);
        Story.World.Place({1, row}, id, level);
        Story.World.Place({2, row}, id, level);
        Story.World.Board.TryMerge(Story.World.CellAt({0, row}), Story.World.CellAt({1, row}));
    }

    void ExecuteAndTake(const std::string& name)
    {
        auto& model = Story.Model(name);
        ASSERT_TRUE(Story.System->CanBeExecuted(model)) << name;
        ASSERT_TRUE(Story.System->Execute(model)) << name;
        ASSERT_TRUE(Story.System->TakeRewards(model).Result()) << name;
        Story.World.Loop.AdvanceBy(0);
        // Rewards fly before they occupy a cell. They are landed here so that the next step meets
        // a settled board.
        Story.World.LandFlyingItems();
    }

    StoryWorld Story;
};

TEST_F(ShippedStoryTest, AFreshStartShowsTheWelcomeAndLeadsToTheWoodcutter)
{
    Story.StartWith(GameModelWorld::ShippedContent().TaskGraphs.front());
    ASSERT_NE(Story.System->GetActiveDialog(), nullptr);
    EXPECT_EQ(Story.System->GetActiveDialog()->Name(), "D01_Welcome");
    // Both items stand in the bottom row, clear of rows 0 to 2 that the merges use. The log is an
    // element the first tutorial step can point at; the stone is one it does not cover.
    Story.World.Place({4, 3}, ItemId::Stone, 1);
    Story.World.Place({3, 3}, ItemId::Log, 2);
    TapThroughDialog();
    ASSERT_TRUE(Story.Model("T01_MergeTwigs").IsOpen());
    EXPECT_TRUE(Story.TutorialState.IsActive()) << "the first task is a tutorial step on the small logs";
    EXPECT_FALSE(Story.TutorialState.IsElementActiveInTutorialStep(*Story.World.CellAt({4, 3})->CellItem()));

    MergeRow(0, ItemId::Log, 2);
    ExecuteAndTake("T01_MergeTwigs");
    ASSERT_TRUE(Story.Model("T02_BigLog").IsOpen());
    MergeRow(1, ItemId::Log, 3);
    ExecuteAndTake("T02_BigLog");
    TapThroughDialog();
    ASSERT_TRUE(Story.Model("T03_Woodcutter").IsOpen());
    MergeRow(2, ItemId::Log, 4);
    ExecuteAndTake("T03_Woodcutter");
    EXPECT_TRUE(Story.Model("T04_Poles").IsOpen());
    int workshops = 0;
    // Counts over the whole board, because the test does not fix the cell the workshop ends up in.
    for (const auto& cell : Story.World.Board.Cells())
    {
        workshops += cell->CellItem() != nullptr && cell->CellItem()->Id() == ItemId::LogClearingWorkshop ? 1 : 0;
    }
    EXPECT_EQ(workshops, 1) << "the woodcutter stays on the board for the next task";
}

} // namespace
