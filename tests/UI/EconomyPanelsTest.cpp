/*
 * Checks the panels and windows through which the player spends gems, collects baskets, feeds
 * characters, picks recipes and uses the storehouse. The tests call the button handlers directly
 * and then look at the models behind them, so a handler must refuse by itself when gems, dishes or
 * free cells are lacking. One world with a small board, a storehouse and a manual loop is shared
 * by the objects a test builds. Those objects are locals that refer to the world, which outlives
 * them as a fixture member.
 */
#include "Buildings/BuildingConfig.h"
#include "Config/CharactersConfig.h"
#include "Config/RecipesConfig.h"
#include "CookingSystem/CookingSystem.h"
#include "FeedingSystem/CharacterModel.h"
#include "FeedingSystem/CharactersFeedingSystem.h"
#include "GridItemsAppearanceChecker/GridItemsAppearanceChecker.h"
#include "PotsModel/PotsModel.h"
#include "UI/CharacterPanel.h"
#include "UI/HouseInfoPanel.h"
#include "UI/InfoPanel.h"
#include "UI/RecipeUiElement.h"
#include "UI/RecipesWindow.h"
#include "UI/StorageTutorialPanel.h"
#include "UI/StorageWindow.h"
#include "UiWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Hearthly::Merge::Ui
{
namespace
{

using Testing::UiWorld;

// Makes a house whose three grades each hold six steps of the same time, so the time does not
// depend on the level or star a test uses.
Config::HouseConfig House(HouseId id, int32_t time)
{
    Config::HouseConfig config;
    config._houseId = id;
    for (int g = 0; g < 3; ++g)
    {
        Config::Grade grade;
        grade.StarsTimeConfig.assign(6, Config::Subgrade{time});
        config._levels.push_back(grade);
    }
    return config;
}

// Holds the started world with eight board cells. Panels are built in the tests, so one that needs
// special state can prepare it first.
class EconomyPanelsTest : public ::testing::Test
{
  protected:
    EconomyPanelsTest()
    {
        auto& texts = w.World.Content().Texts;
        // Each key is its own translation, which gives the panels a text for these terms without
        // tying the tests to wording.
        for (const char* key : {"UI/House_Info_Panel_Cow", "UI/House_Info_Panel_Level_Text", "UI/House_Info_Panel_Upgrading_Text",
                                "UI/House_Info_Panel_UpgradingRemain", "UI/House_Info_Panel_Producing_Text",
                                "UI/House_Info_Panel_Paused_Text", "UI/House_Info_Panel_ButtonText", "UI/Free", "UI/Feed",
                                "UI/CharacterPanel_Hungry", "UI/CharacterPanel_Fed", "UI/Cook", "UI/Wnd_Recipes_Caption",
                                "UI/Wnd_Storage_Caption", "UI/Wnd_Storage_BuySlot"})
        {
            texts.SetTranslation(key, key);
        }
        // Replaces the text set by the loop above, so a zero price reads as a word.
        texts.SetTranslation("UI/Free", "Free");
        w.World.AddCells(4, 2);
        w.Start();
    }

    void HideAll() { w.Ui->HideAllWindows(); }

    UiWorld w;
};

TEST_F(EconomyPanelsTest, TheHouseSpeedupChargesWhatItShows)
{
    // A row holds the seconds left and the gems owned, then what one press must lead to: whether
    // the upgrade ended, the gems left and whether a message was sent.
    struct Case
    {
        int32_t Remaining;
        int32_t Gems;
        bool Finished;
        int32_t GemsLeft;
        bool Message;
    };
    // 30 s or less is free (the price text shows "Free" below 30 s); 90 s costs 2 gems.
    const Case cases[] = {{29, 0, true, 0, false}, {30, 0, true, 0, false}, {90, 5, true, 3, false}, {90, 1, false, 1, true}};
    // Rows three and four share the price of 2: with 5 gems the upgrade ends and 3 remain, with 1
    // gem it goes on, the gem is kept and a message appears.
    for (const Case& c : cases)
    {
        BuildingConfig house(House(HouseId::CowFarm, 60), w.World.Loop, w.World.Clock, w.World.Content().Texts, w.World.Log);
        house.SetLevel(1);
        HouseInfoPanel panel(w.Tweens, *w.Ui, w.Selection,
                             {w.World.Content().Texts, w.Info, w.World.GameMessageService, w.World.Board, w.Sprites});
        panel.Start();
        // The world is shared by the rows, so the balance is emptied first to start from exactly
        // c.Gems.
        w.Info.TakeGems(w.Info.Gems());
        w.Info.AddGems(c.Gems);
        auto upgrade = house.LevelUp(c.Remaining, 1, 1);
        // Messages pile up over the rows; only growth after this count belongs to the current
        // press.
        const size_t messages = w.World.Messages.size();
        panel.Init(house);
        panel.SpeedupButtonClicked();
        // Runs what the press made due without moving time, so an upgrade found finished was ended
        // by the press and not by its timer.
        w.World.Loop.AdvanceBy(0);
        w.World.Loop.RunDue();
        EXPECT_EQ(!house.IsUpgradeInProgress(), c.Finished) << c.Remaining << " s, " << c.Gems << " gems";
        EXPECT_EQ(w.Info.Gems(), c.GemsLeft) << c.Remaining << " s";
        EXPECT_EQ(w.World.Messages.size() > messages, c.Message) << c.Remaining << " s";
        // In the refused row the upgrade is still running. It is ended and the loop moved on while
        // the house exists, before the next row builds a new one.
        house.Speedup();
        w.World.Loop.AdvanceBy(1000);
    }
}

TEST_F(EconomyPanelsTest, TakingABasketNeedsAFreeCell)
{
    BuildingConfig house(House(HouseId::CowFarm, 60), w.World.Loop, w.World.Clock, w.World.Content().Texts, w.World.Log);
    house.SetLevel(1);
    // Finishes the production at once, so a basket is ready when the panel is opened on the house.
    house.SpeedupGeneration();
    int taken = 0;
    auto connection = house.BasketResourceTaken().Subscribe([&](BuildingConfig&, Platform::Vector3) { ++taken; });
    HouseInfoPanel panel(w.Tweens, *w.Ui, w.Selection,
                         {w.World.Content().Texts, w.Info, w.World.GameMessageService, w.World.Board, w.Sprites});
    panel.Start();
    panel.Init(house);
    EXPECT_TRUE(panel.IsCollectShown());
    // With no free cell the press must send the grid message and leave the basket, as the
    // unchanged count shows.
    w.World.FillBoardLeaving(0);
    panel.ButtonTakeClicked();
    EXPECT_EQ(taken, 0);
    ASSERT_FALSE(w.World.Messages.empty());
    EXPECT_EQ(w.World.Messages.back().MessageSender, GameMessageSender::Grid);
    // One free cell is enough: the same basket, refused before, can now be taken.
    w.World.Board.ClearCell({0, 0, 0});
    panel.ButtonTakeClicked();
    EXPECT_EQ(taken, 1);
}

TEST_F(EconomyPanelsTest, FeedingWaitsForEnoughDishesOnTheBoardAndInTheStorehouse)
{
    Config::CharactersConfig characters;
    // The dog wants two breads at a time, so the single one placed on the board below is one
    // short.
    characters.Characters = {{nullptr, ItemId::Dog, {{ItemId::Bread, 2, {{ItemId::Coin, 1, 1}}}}, 1}};
    characters.LinkCharacters();
    GridItemsAppearance::GridItemsAppearanceChecker appearance(w.World.Board);
    CharactersFeedingSystem feeding(characters, appearance, w.Analytics, w.World.Board, w.World.GameMessageService,
                                    w.World.Loop, w.World.Random, w.World.Log);
    int fed = 0;
    auto connection = feeding.CharacterFed().Subscribe([&](ItemId, ItemId, int32_t) { ++fed; });
    w.World.Place({0, 0, 0}, ItemId::Bread, 0);
    feeding.StartCycles();
    w.World.Loop.AdvanceBy(1500);
    // Feeding is possible only while the dog is hungry, so the test stops here if the cycle has
    // not got that far.
    ASSERT_TRUE(feeding.GetModel(ItemId::Dog)->IsHungry());

    CharacterPanel panel(w.Tweens, *w.Ui, w.Selection,
                         {w.World.Content().Texts, feeding, w.World.Board, w.Storehouse, w.Sprites});
    panel.Start();
    panel.Show(ItemId::Dog);
    EXPECT_TRUE(panel.IsFeedShown());
    EXPECT_FALSE(panel.IsFeedEnabled());
    EXPECT_EQ(panel.DishCountText(), "1/2");
    // Calls the handler although the button is disabled, so the handler must check the number of
    // dishes too.
    panel.ButtonFeedClicked();
    EXPECT_EQ(fed, 0);

    // The second bread goes to the storehouse, not the board: one and one make the two needed.
    auto stored = w.World.Factories.CellItems.CreateCellItem(ItemId::Bread, 0);
    w.Storehouse.AddResource(stored);
    // Makes the panel count again now that the storehouse has changed.
    panel.Refresh();
    EXPECT_TRUE(panel.IsFeedEnabled());
    EXPECT_EQ(panel.DishCountText(), "2/2");
    panel.ButtonFeedClicked();
    EXPECT_EQ(fed, 1);
    EXPECT_FALSE(feeding.GetModel(ItemId::Dog)->IsHungry());
    // Ends the model by hand while the feeding system, its configuration and the loop still exist.
    feeding.GetModel(ItemId::Dog)->Dispose();
    w.Storehouse.RemoveResource(stored);
}

// Bread and AppleJuce can be cooked, PopCorn cannot. Among the ready recipes the later one in the
// configuration comes first, so AppleJuce at index 2 stands before Bread at index 0.
TEST_F(EconomyPanelsTest, TheRequestedRecipeComesFirstThenTheReadyOnes)
{
    Config::RecipesConfig recipes;
    recipes._recipes = {{{{ItemId::Wheat, 3}}, 60, 10, ItemId::Bread},
                         {{{ItemId::Corn, 3}}, 60, 10, ItemId::PopCorn},
                         {{{ItemId::Apple, 2}}, 60, 10, ItemId::AppleJuce}};
    PotsModel pots;
    CookingSystem cooking(w.World.Factories.CellItems, w.World.Board, w.Storehouse, w.Selection, recipes,
                          w.World.GameMessageService, pots, w.World.Loop, w.World.Clock, w.World.Log);
    for (int x = 0; x < 3; ++x)
    {
        w.World.Place({x, 0, 0}, ItemId::Wheat, 0);
    }
    w.World.Place({0, 1, 0}, ItemId::Apple, 0);
    // One apple lies on the board and one here, so the "2/2" below holds only if both places are
    // counted.
    w.Storehouse.AddResource(w.World.Factories.CellItems.CreateCellItem(ItemId::Apple, 0));
    RecipesWindow window(w.Tweens, *w.Ui,
                          {w.World.Content().Texts, recipes, cooking, w.World.Board, w.Storehouse, w.Sprites});
    // Reads the elements anew on each call, since showing the window again can change their order.
    const auto order = [&] {
        std::vector<ItemId> results;
        for (const RecipeUiElement* element : window.Elements())
        {
            results.push_back(element->GetRecipe().Result);
        }
        return results;
    };
    window.Show();
    EXPECT_EQ(order(), (std::vector<ItemId>{ItemId::AppleJuce, ItemId::Bread, ItemId::PopCorn}));
    EXPECT_EQ(window.GetRecipeWindowItem(recipes._recipes[2])->CountText(0), "2/2");
    EXPECT_EQ(window.GetRecipeWindowItem(recipes._recipes[1])->CountText(0), "0/3");
    // The dish's info button shows the plain item view; a levelled ingredient's its merge chain.
    window.SetInfoPanel(&w.Ui->ItemInfo());
    // The recipe has one ingredient, at index 0; the 3 lies past it and is used for the dish.
    window.InfoButtonClicked(recipes._recipes[0], 3);
    // Gives the item panel time to come up before it is looked for.
    w.Run(200);
    EXPECT_EQ(w.Ui->PanelUp(), static_cast<ControlledPanel*>(&w.Ui->ItemInfo()));
    window.Hide();
    // The requested recipe goes to the front although it lacks all its corn; the ready ones follow
    // in their earlier order.
    window.ShowWithFirst(recipes._recipes[1]);
    EXPECT_EQ(order(), (std::vector<ItemId>{ItemId::PopCorn, ItemId::AppleJuce, ItemId::Bread}));
    window.Hide();
    cooking.Dispose();
}

// Slots mirror the storehouse in the order things were added, and a click moves an item to the
// board only if a cell is free.
TEST_F(EconomyPanelsTest, StorageSlotsShowTheStoredItemsAndGiveThemBackOnlyWithRoom)
{
    StorageWindow window(w.Tweens, *w.Ui,
                         {w.World.Content().Texts, w.Storehouse, w.Unlocker, w.World.Board, w.World.GameMessageService,
                          w.Sprites});
    window.Start();
    std::vector<std::shared_ptr<ICellItem>> stored;
    for (int i = 0; i < 3; ++i)
    {
        stored.push_back(w.World.Factories.CellItems.CreateCellItem(ItemId::Log, 1));
        w.Storehouse.AddResource(stored.back());
    }
    window.Show();
    ASSERT_EQ(window.SlotsCount(), w.Storehouse.AvailableSlotsCount());
    // The loop below expects three filled slots, so fewer would make its comparison meaningless.
    ASSERT_GE(window.SlotsCount(), 3);
    for (int i = 0; i < window.SlotsCount(); ++i)
    {
        // Slots beyond the three stored items exist but hold null.
        EXPECT_EQ(window.SlotItem(static_cast<size_t>(i)), i < 3 ? stored[static_cast<size_t>(i)] : nullptr) << i;
    }
    EXPECT_EQ(window.GetCellItemSlot(stored[1]), 1);

    // Set before the click, because the message sent by the click carries these texts.
    w.World.Content().Texts.SetTranslation("Game Messages/GameMessage_NoFreeCells_Caption", "No free space");
    w.World.Content().Texts.SetTranslation("Game Messages/GameMessage_NoFreeCells_ButtonText", "OK");
    w.World.FillBoardLeaving(0);
    window.SlotClicked(0);
    ASSERT_FALSE(w.World.Messages.empty());
    EXPECT_EQ(w.World.Messages.back().MessageSender, GameMessageSender::Grid);
    // The player reads texts, never term keys.
    EXPECT_EQ(w.World.Messages.back().Caption, "No free space");
    EXPECT_EQ(w.World.Messages.back().ButtonText, "OK");
    // The refused click must leave all three items stored, so nothing is lost when the board is
    // full.
    EXPECT_EQ(w.Storehouse.Resources().size(), 3u);

    // Opens the only free cell, so the returned item can land nowhere else.
    w.World.Board.ClearCell({2, 1, 0});
    window.SlotClicked(0);
    EXPECT_EQ(w.Storehouse.Resources().size(), 2u);
    EXPECT_EQ(w.World.Board.GetCell({2, 1, 0})->CellItem(), stored[0]);
    // The slots close up after a removal: the second item moves into slot 0 and no gap remains.
    EXPECT_EQ(window.SlotItem(0), stored[1]);
    window.Hide();
}

// The introduction stands in front of the storage window until its button marks it as skipped;
// from then on, showing it opens the window directly.
TEST_F(EconomyPanelsTest, TheStorageIntroductionShowsUntilItsButtonWasPressedOnce)
{
    StorageWindow window(w.Tweens, *w.Ui,
                         {w.World.Content().Texts, w.Storehouse, w.Unlocker, w.World.Board, w.World.GameMessageService,
                          w.Sprites});
    StorageWindowTutorial intro(w.Tweens, window, w.Storehouse, w.World.Content().Texts);
    window.Start();
    intro.Show();
    EXPECT_TRUE(intro.IsShowing());
    EXPECT_FALSE(window.IsOpen());
    intro.ButtonClicked();
    EXPECT_TRUE(w.Storehouse.IsSkipped());
    EXPECT_TRUE(window.IsOpen());
    // Closed first, so that finding the window open afterwards proves that the introduction opened
    // it.
    window.Hide();
    intro.Show();
    EXPECT_FALSE(intro.IsShowing());
    EXPECT_TRUE(window.IsOpen());
    // While this is set, Hide leaves the window open; it has to be cleared before the last Hide
    // can work.
    window.PreventClose = true;
    window.Hide();
    EXPECT_TRUE(window.IsOpen());
    window.PreventClose = false;
    window.Hide();
}

TEST_F(EconomyPanelsTest, TheStorageTutorialPanelSwapsSourceAndTargetAndKeepsTheSelection)
{
    StorageTutorialPanel panel(w.Tweens, *w.Ui, w.Selection, w.World.Content().Texts, w.Sprites);
    panel.Start();
    auto log = w.World.Place({0, 0, 0}, ItemId::Log, 1);
    panel.ShowMoveToStorage(ItemId::Dog, ItemId::Log);
    // Kept as copies, because the next call changes what the panel shows.
    const std::string item = panel.SourceSprite();
    const std::string storage = panel.TargetSprite();
    // Without this check the swap below would also pass if both sides showed the same sprite.
    EXPECT_NE(item, storage);
    panel.ShowMoveFromStorage(ItemId::Dog, ItemId::Log);
    EXPECT_EQ(panel.SourceSprite(), storage);
    EXPECT_EQ(panel.TargetSprite(), item);
    // Casts across from the cell item to its selectable side and shares ownership with it. The
    // cast would give null for an item that cannot be selected.
    w.Selection.Select(std::dynamic_pointer_cast<ISelectable>(std::shared_ptr<ICellItem>(log)));
    // The selection was made while the panel was up, and closing the panel must not clear it.
    panel.Hide();
    EXPECT_NE(w.Selection.SelectedItem(), nullptr);
}

} // namespace
} // namespace Hearthly::Merge::Ui
