/*
 * Checks when the window with an item's merge chain opens, which steps it shows and what closing
 * it does to the find markers. The window listens to a fake find service: raising its event plays
 * the part of a search, and the Marks flag says whether the board already shows the way. A dish
 * leads to the recipes callback instead, which the fixture counts.
 */
#include "UI/MergeChainWindow.h"

#include "FindSelectSystem/IFindSelect.h"
#include "UiWorld.h"

#include <gtest/gtest.h>

#include <vector>

namespace Hearthly::Merge::Ui
{
namespace
{

// The find service as the window sees it: what it marked and how often it was cleared.
class FakeFind final : public IFindSelect
{
  public:
    void SelectItems(const Config::TaskConfig&) override {}
    void Clear() override
    {
        // The count shows repeated clearing, which the flag alone would hide.
        ++Clears;
        Marks = false;
    }
    bool HasMarks() const override { return Marks; }
    Platform::Event<ItemId, int32_t>& ItemsSelected() override { return Selected; }
    Platform::Event<ItemId>& FindSelectRequestSent() override { return Request; }

    bool Marks = false;
    int Clears = 0;
    Platform::Event<ItemId, int32_t> Selected;
    Platform::Event<ItemId> Request;
};

class MergeChainWindowTest : public ::testing::Test
{
  protected:
    MergeChainWindowTest()
        : Window(W.Tweens, {W.World.Content().Texts, W.Sprites, W.World.Content().ItemsInfo,
                            W.World.Content().MergeChains, &Find, [this] { ++RecipesShown; }})
    {
        W.Start();
        Window.Start();
    }

    // Gathers the visible slots in row order, so an index into the result is a position in the
    // row.
    std::vector<MergeChainWindow::SlotView> Shown() const
    {
        std::vector<MergeChainWindow::SlotView> shown;
        for (size_t i = 0; i < MergeChainWindow::SlotsCount; ++i)
        {
            if (Window.Slot(i).Visible)
            {
                shown.push_back(Window.Slot(i));
            }
        }
        return shown;
    }

    Testing::UiWorld W;
    FakeFind Find;
    int RecipesShown = 0;
    // Declared last because its constructor takes services of W, the address of Find and a
    // callback that changes RecipesShown. It is also destroyed first, while all of them still
    // exist.
    MergeChainWindow Window;
};

TEST_F(MergeChainWindowTest, FindShowsTheChainOnlyWhenNothingOnTheBoardLeadsThere)
{
    // Set before the event is raised, as the window asks for the marks while handling it.
    Find.Marks = true;
    Find.Selected.Raise(ItemId::Log, 3);
    EXPECT_FALSE(Window.IsOpen()) << "markers on the board show the way";

    Find.Marks = false;
    Find.Selected.Raise(ItemId::Log, 3);
    ASSERT_TRUE(Window.IsOpen());
    EXPECT_EQ(Window.NameText(), "Wood");
    const auto shown = Shown();
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown[0].LevelText, "1");
    for (size_t i = 0; i < shown.size(); ++i)
    {
        // Level 3 was asked for, so only index 2 may be highlighted.
        EXPECT_EQ(shown[i].Asked, i == 2) << i;
    }
    EXPECT_EQ(RecipesShown, 0);
}

TEST_F(MergeChainWindowTest, AStepPastTheFifthShowsThePartOfTheChainThatHoldsIt)
{
    // The workshop is the chain's sixth step: the row goes on from the fifth.
    Window.ShowChain(ItemId::LogClearingWorkshop, 0);
    const auto shown = Shown();
    // Six steps do not fit in five slots. The second part starts at step 5 again, so the workshop
    // appears beside the step before it.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].LevelText, "5");
    EXPECT_FALSE(shown[0].Asked);
    EXPECT_EQ(shown[1].LevelText, "6");
    EXPECT_TRUE(shown[1].Asked);
}

TEST_F(MergeChainWindowTest, ADishOpensTheRecipesInstead)
{
    Find.Selected.Raise(ItemId::Bread, 0);
    EXPECT_FALSE(Window.IsOpen());
    EXPECT_EQ(RecipesShown, 1);
}

TEST_F(MergeChainWindowTest, ClosingItClearsTheFindMarkers)
{
    Find.Selected.Raise(ItemId::Log, 2);
    ASSERT_TRUE(Window.IsOpen());
    ASSERT_TRUE(Window.FindByName(MergeChainWindow::CloseName)->Press());
    EXPECT_FALSE(Window.IsOpen());
    EXPECT_EQ(Find.Clears, 1);
    // Hiding it a second time must not count as another close, or it could wipe markers set by a
    // later search.
    Window.Hide();
    EXPECT_EQ(Find.Clears, 1) << "a closed window clears nothing more";
}

} // namespace
} // namespace Hearthly::Merge::Ui
