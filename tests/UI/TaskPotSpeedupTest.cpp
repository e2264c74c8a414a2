/*
 * Checks that a produce-with task card sells the speed-up of a cooking pot, both on the strip and
 * in the tasks window. The world below sets up a recipe, its wheat and a task that opens after a
 * skipped dialog. The test then starts the cooking and tries the button with one gem too few and
 * with the exact price, watching the pot, the gems and the message.
 */
#include "Config/DoItWithTaskConfig.h"
#include "Config/ScriptableObjectRecipiesConfig.h"
#include "CookingSystem/CookingSystem.h"
#include "PotsModel/Pot.h"
#include "PotsModel/PotsModel.h"
#include "StoryUiWorld.h"
#include "UI/DialogWindow.h"
#include "UI/GameMessagesPanel.h"
#include "UI/TaskWindowItem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Hearthly::Merge::Ui
{
namespace
{

// A produce-with task for bread from the pot, and a pot that can cook it from three wheat.
class PotTaskWorld : public Testing::StoryUiWorld
{
  public:
    PotTaskWorld()
    {
        recipes._recipies = {{{{ItemId::Wheat, 3}}, 600, 10, ItemId::Bread}};
        // A produce-with task opens after a dialog.
        auto& dialog = AddDialog("Intro", 1);
        dialog.IsFirstTask = true;
        auto& task = Add<Config::DoItWithTaskConfig>("Bread");
        dialog.AddNextOpenTask(&task);
        task.FromResource = ItemId::Pot;
        task.RequiredResourceId = ItemId::Bread;
        task.RequiredResourcesCount = 9;
        task.NeedToTakeResources = false;
        task.Rewards = {{ItemId::Coin, 1, 1}};
        // Three wheat, at x = 0, 1 and 2, are just what the recipe takes, so the board can pay for
        // one cooking.
        for (int x = 0; x < 3; ++x)
        {
            World.Place({x, 0, 0}, ItemId::Wheat, 0);
        }
        // Has to come before Begin(), which passes this pointer on to the strip and the window.
        Cooking = &cooking;
        Begin();
        // The bread task follows the dialog in the graph, so skipping the dialog is what brings up
        // its card.
        Press(DialogWindow::SkipName);
    }

    // Runs before the base destructor, so the cooking is disposed while the board, storehouse and
    // loop it uses still exist.
    ~PotTaskWorld() { cooking.Dispose(); }

    bool PotCooks() const { return !cooking.Pots().empty() && cooking.Pots().front()->IsCooking(); }

    Config::ScriptableObjectRecipiesConfig recipes;
    PotsModel pots;
    // Declared after the recipes and the pots because it is built from both, and is therefore
    // destroyed before them.
    CookingSystem cooking{World.Factories.CellItems, World.Board, Storehouse, Selection, recipes,
                          World.GameMessageService, pots, World.Loop, World.Clock, World.Log};
};

// The strip's card and the tasks window's card offer the same speed-up: shown only while the pot
// cooks, it charges the pot's price and ends the cooking, or, with too few gems, says so and leaves
// the pot cooking.
TEST(TaskPotSpeedupTest, BothCardsOfferThePotsSpeedupWhileItCooksForItsPrice)
{
    struct Case
    {
        const char* Where;
        const char* Button;
        bool InWindow;
    };
    const Case cases[] = {{"the strip", "tasks.card.0.speedup", false},
                          {"the tasks window", "taskswindow.item.0.speedup", true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Where);
        // Each case gets its own world, so gems and cooking from the strip's run do not reach the
        // window's.
        PotTaskWorld w;
        // Looks the button up afresh at every call, and counts a missing button and a hidden one
        // alike as not on offer.
        const auto pressable = [&] {
            const Widget* button = w.Ui->Canvas().FindByName(c.Button);
            return button != nullptr && button->IsVisibleInTree();
        };
        if (c.InWindow)
        {
            w.Ui->ShowTasksWindow();
        }
        w.Step(1000);
        EXPECT_FALSE(pressable()) << "nothing cooks yet";

        ASSERT_EQ(w.cooking.CookRecipe(w.recipes._recipies[0]), CookResult::Started);
        w.Step(1000);
        ASSERT_TRUE(w.PotCooks());
        ASSERT_TRUE(pressable());
        const int32_t price = w.cooking.Pots().front()->SpeedupPrice();
        ASSERT_GT(price, 0);
        if (c.InWindow)
        {
            // The recipe takes 600 seconds and one has passed, which leaves 599, or 9 minutes 59.
            EXPECT_EQ(w.Window->Elements().front()->SpeedupTimeText(), "00:09:59");
        }

        // Emptying the purse first makes the balance exactly one below the price, whatever the
        // player started with.
        w.Info.TakeGems(w.Info.Gems());
        w.Info.AddGems(price - 1);
        w.Press(c.Button);
        w.Step(100);
        EXPECT_TRUE(w.PotCooks()) << "too few gems";
        EXPECT_EQ(w.Info.Gems(), price - 1);
        EXPECT_TRUE(w.Ui->Messages().IsOpen()) << "the not-enough-gems message says so";

        if (c.InWindow)
        {
            // The window is opened again and given a second of frames, so that its card is there
            // for the second press.
            w.Ui->ShowTasksWindow();
            w.Step(1000);
        }
        // One more gem makes the exact price, so the purchase has to leave zero.
        w.Info.AddGems(1);
        w.Press(c.Button);
        w.Step(100);
        EXPECT_FALSE(w.PotCooks());
        EXPECT_EQ(w.Info.Gems(), 0);
        EXPECT_FALSE(pressable()) << "the pot is done";
    }
}

} // namespace
} // namespace Hearthly::Merge::Ui
