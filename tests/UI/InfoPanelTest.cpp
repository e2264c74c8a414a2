/*
 * Checks what the item panel shows for a selected board item and what its action button does to
 * the item, the purse and the energy. A shared fixture builds a small board, starts the world, and
 * the tests then select an item, press a button by name and read the result from both the panel
 * and the model. Time moves when a test asks for it through Frame or Run, in milliseconds, so
 * timers and delays can be checked at exact moments. Purses and energy are set before the press,
 * as a refused purchase is told from a paid one by the balance and the message sent.
 */
#include "UI/InfoPanel.h"
#include "Effects/CounterTicker.h"
#include "UI/GameMessagesPanel.h"
#include "UI/MergeChainPanel.h"
#include "UI/UiCoins.h"
#include "UI/UiStyle.h"
#include "UiWorld.h"

#include "GameModel/Chest.h"
#include "GameModel/ICellLocker.h"
#include "GameModel/Workshop.h"

#include <gtest/gtest.h>

namespace Hearthly::Merge::Ui
{
namespace
{

using Kind = InfoPanel::ItemKind;

// One of every kind of board item, on a 5 x 3 board (the last row free):
//   (0,0) locked cell hiding a level-2 log   (1,0) wood obstacle    (2,0) sawmill, ready
//   (3,0) coin, level 3                      (4,0) flying star, level 2
//   (0,1) wood chest                         (1,1) log, level 2     (2,1) stone (no price)
//   (3,1) bread (a dish, no price)
class InfoPanelTest : public ::testing::Test
{
  protected:
    // The board is filled before Start, so the UI starts on a complete world. The hidden log is
    // created but not placed: it is reachable through the marker's cell locker until the cell is
    // bought.
    InfoPanelTest()
    {
        W.World.AddCells(5, 3);
        hidden = W.World.Factories.CellItems.CreateCellItem(ItemId::Log, 2);
        marker = W.World.Factories.CellItems.Create();
        marker->Init(ItemId::LockedCellMarker);
        marker->MakeCellLocker()->SetLockedCellItem(hidden);
        W.World.CellAt({0, 0, 0})->Lock();
        W.World.Place({0, 0, 0}, marker);
        obstacle = W.World.Place({1, 0, 0}, ItemId::ObstacleWood1);
        // The sawmill starts as a level-5 log and is converted in place, so the same cell item now
        // carries the workshop attribute that later tests drive directly.
        workshop = W.World.Place({2, 0, 0}, ItemId::Log, 5);
        workshopAttribute = workshop->ConvertToWorkshop();
        coin = W.World.Place({3, 0, 0}, ItemId::Coin, 3);
        star = W.World.Place({4, 0, 0}, ItemId::FlyingStar, 2);
        chest = W.World.Place({0, 1, 0}, ItemId::ChestWood, 1);
        log = W.World.Place({1, 1, 0}, ItemId::Log, 2);
        stone = W.World.Place({2, 1, 0}, ItemId::Stone, 1);
        bread = W.World.Place({3, 1, 0}, ItemId::Bread, 1);
        W.Start();
    }

    InfoPanel& Panel() { return W.Ui->ItemInfo(); }

  public:
    Testing::UiWorld W;
    // Public because the table below forms pointers such as &InfoPanelTest::marker. A TEST_F body
    // belongs to a derived class, and C++ does not let it form such a pointer to a protected
    // member through the base class name. Being declared after W, the items are released before
    // the world is destroyed.
    std::shared_ptr<CellItem> hidden, marker, obstacle, workshop, coin, star, chest, log, stone, bread;
    std::shared_ptr<Workshop> workshopAttribute;
};

TEST_F(InfoPanelTest, EveryKindOfItemShowsItsPriceLabelAndButtons)
{
    struct Case
    {
        const char* Name;
        // A pointer to member lets the table name a fixture item without holding one. It is
        // resolved with this->* for the running test.
        std::shared_ptr<CellItem> InfoPanelTest::*Item;
        Kind ExpectedKind;
        std::string_view Icon;
        const char* Price;
        const char* Label;
        bool Action;
        bool InfoButton;
    };
    const Case cases[] = {
        {"locked cell", &InfoPanelTest::marker, Kind::LockedCell, UiStyle::CoinsIcon, "50", "Remove", true,
         false},
        {"obstacle", &InfoPanelTest::obstacle, Kind::Obstacle, UiStyle::EnergyIcon, "2", "Clear", true,
         false},
        {"ready workshop", &InfoPanelTest::workshop, Kind::Workshop, UiStyle::EnergyIcon, "1", "Take", true,
         true},
        {"coin", &InfoPanelTest::coin, Kind::Collectable, "", "", "Collect", true, true},
        {"flying star", &InfoPanelTest::star, Kind::FlyingStar, UiStyle::CoinsIcon, "50", "Remove", true,
         true},
        {"chest", &InfoPanelTest::chest, Kind::Chest, "", "", "Open", true, true},
        {"log", &InfoPanelTest::log, Kind::Sellable, UiStyle::CoinsIcon, "5", "Sell", true, true},
        {"stone without a price", &InfoPanelTest::stone, Kind::Sellable, "", "", "", false, true},
        {"dish without a price", &InfoPanelTest::bread, Kind::Sellable, "", "", "", false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // The rows share one world and the panel is not closed between them, so each switch from
        // one kind to the next is covered too. Leftovers of the previous row, such as a price icon
        // or an info button, would fail the row after it.
        W.Select(this->*c.Item);
        ASSERT_TRUE(Panel().IsOpen());
        EXPECT_EQ(Panel().Kind(), c.ExpectedKind);
        EXPECT_EQ(Panel().PriceIcon(), c.Icon);
        EXPECT_EQ(Panel().PriceText(), c.Price);
        EXPECT_EQ(Panel().IsActionShown(), c.Action);
        // Rows without an action carry an empty label that is not compared, since the label of a
        // hidden button does not matter.
        if (c.Action)
        {
            EXPECT_EQ(Panel().ActionLabel(), c.Label);
        }
        EXPECT_EQ(Panel().IsInfoButtonShown(), c.InfoButton);
        EXPECT_EQ(Panel().IsProductShown(), c.ExpectedKind == Kind::Workshop);
    }
}

TEST_F(InfoPanelTest, PictureCaptionAndDescriptionComeFromTheItemsLevel)
{
    W.Select(log);
    EXPECT_EQ(Panel().PictureSprite(), "Log2");
    EXPECT_EQ(Panel().CaptionText(), "Log");
    EXPECT_EQ(Panel().DescriptionText(), "A sturdy log.");
    // A kind without texts shows empty ones rather than keys.
    W.Select(stone);
    EXPECT_EQ(Panel().CaptionText(), "");
    EXPECT_EQ(Panel().DescriptionText(), "");
}

TEST_F(InfoPanelTest, AFlyingStarOfLevelTwoIsRemovedForFiftyCoinsAndNotForFortyNine)
{
    // With the 50 of the level-2 star from the table above, the price doubles per level: 25, 50,
    // 100.
    EXPECT_EQ(InfoPanel::FlyingStarPrice(1), 25);
    EXPECT_EQ(InfoPanel::FlyingStarPrice(3), 100);
    // Emptying the purse first makes the balance exactly 49, whatever the world starts with.
    W.Info.TakeCoins(W.Info.Coins());
    W.Info.AddCoins(49);
    W.Select(star);
    W.Press(InfoPanel::ActionName);
    ASSERT_EQ(W.World.Messages.size(), 1u);
    EXPECT_EQ(W.World.Messages[0].MessageSender, GameMessageSender::Coins);
    EXPECT_EQ(W.World.CellAt({4, 0, 0})->CellItem(), star);
    EXPECT_EQ(W.Info.Coins(), 49);

    // One more coin makes 50, exactly the price: an equal balance must be enough, and it ends at
    // 0.
    W.Info.AddCoins(1);
    // Selected afresh because a game message takes the place of the item panel, as the stacking
    // tests show for the gems message.
    W.Select(star);
    W.Press(InfoPanel::ActionName);
    EXPECT_EQ(W.Info.Coins(), 0);
    EXPECT_TRUE(W.World.CellAt({4, 0, 0})->IsEmpty());
    EXPECT_FALSE(Panel().IsOpen());
    EXPECT_EQ(W.Selection.SelectedItem(), nullptr);
}

TEST_F(InfoPanelTest, ACollectedCoinOfLevelThreeAddsTheThirdValueAndLeavesTheBoard)
{
    const int32_t coins = W.Info.Coins();
    W.Select(coin);
    W.Press(InfoPanel::ActionName);
    EXPECT_EQ(W.Info.Coins(), coins + 7);
    EXPECT_TRUE(W.World.CellAt({3, 0, 0})->IsEmpty());
    EXPECT_EQ(W.Selection.SelectedItem(), nullptr);
    EXPECT_FALSE(Panel().IsOpen());
    // The balance changes with the press, while the number on screen is driven by a ticker. One
    // tick must be enough for it to show the sum.
    W.Frame(Effects::CounterTicker::TickMs);
    EXPECT_EQ(W.Ui->Coins().ValueText(), std::to_string(coins + 7));
}

TEST_F(InfoPanelTest, ABoughtCellShowsItsHiddenItemOneSecondLater)
{
    // Brings the purse to 100, which would pay the first price of 50 twice. A second purchase
    // during the wait would therefore show up as a balance below 50.
    W.Info.AddCoins(100 - W.Info.Coins());
    W.Select(marker);
    W.Press(InfoPanel::ActionName);
    W.Press(InfoPanel::ActionName); // a second press during the wait buys nothing more
    EXPECT_EQ(W.Info.Coins(), 50);
    Cell* cell = W.World.CellAt({0, 0, 0});
    // Three states together describe the wait: the lock and the marker are gone, but the cell is
    // still reserved. If it were not busy, another item could land where the hidden one is due.
    EXPECT_FALSE(cell->IsLocked());
    EXPECT_TRUE(cell->IsEmpty());
    EXPECT_TRUE(cell->IsBusy()); // kept for the hidden item
    EXPECT_EQ(W.CellsUnlocking.UnlockedCellsCount(), 1) << "the next price is charged at once";

    // 900 ms and then 100 ms bracket the one-second delay: still empty just before it, filled once
    // it is reached.
    W.Run(900);
    EXPECT_TRUE(cell->IsEmpty());
    W.Run(100);
    // Compares pointers, so it must be the very item given to the locker and not a new log of the
    // same level.
    EXPECT_EQ(cell->CellItem(), hidden);
    EXPECT_EQ(W.CellsUnlocking.UnlockedCellsCount(), 1);
    EXPECT_EQ(W.Selection.SelectedItem(), nullptr);
    EXPECT_FALSE(Panel().IsOpen());
}

TEST_F(InfoPanelTest, ALockedCellWithoutEnoughCoinsSendsTheNoCoinsMessage)
{
    W.Info.TakeCoins(W.Info.Coins());
    W.Select(marker);
    W.Press(InfoPanel::ActionName);
    ASSERT_EQ(W.World.Messages.size(), 1u);
    EXPECT_EQ(W.World.Messages[0].Caption, "Not enough coins");
    EXPECT_TRUE(W.World.CellAt({0, 0, 0})->IsLocked());
}

TEST_F(InfoPanelTest, MiningNeedsTheStepsEnergy)
{
    // The first step costs 2. Energy is fractional, and 1.5 would round up to 2, so a check on a
    // rounded value would wrongly let this press through.
    W.World.SetEnergy(1.5f);
    W.Select(obstacle);
    W.Press(InfoPanel::ActionName);
    ASSERT_EQ(W.World.Messages.size(), 1u);
    EXPECT_EQ(W.World.Messages[0].MessageSender, GameMessageSender::Energy);
    EXPECT_EQ(obstacle->GetAttribute<IDestroyable>()->CurrentDestroyStep(), 0);

    W.World.SetEnergy(10);
    W.Select(obstacle);
    W.Press(InfoPanel::ActionName);
    // The step is not expected right at the press; the world gets 100 ms to carry it out.
    W.Run(100);
    EXPECT_EQ(obstacle->GetAttribute<IDestroyable>()->CurrentDestroyStep(), 1);
    // A frame of zero length refreshes the panel without moving any timer.
    W.Frame(0);
    EXPECT_EQ(Panel().PriceText(), "3"); // the next step's price, every frame
}

TEST_F(InfoPanelTest, SellingPaysThePriceAndHides)
{
    const int32_t coins = W.Info.Coins();
    W.Select(log);
    W.Press(InfoPanel::ActionName);
    EXPECT_EQ(W.Info.Coins(), coins + 5);
    EXPECT_TRUE(W.World.CellAt({1, 1, 0})->IsEmpty());
    EXPECT_FALSE(Panel().IsOpen());
}

TEST_F(InfoPanelTest, ChestOpensOneStepAtATime)
{
    W.Select(chest);
    W.Press(InfoPanel::ActionName);
    EXPECT_TRUE(chest->GetAttribute<Chest>()->IsOpened());
    EXPECT_EQ(W.Selection.DraggingItem(), nullptr);
}

TEST_F(InfoPanelTest, AWorkshopShowsEachStateWithItsTimerCountAndPrice)
{
    W.World.SetEnergy(50);
    W.Select(workshop);
    EXPECT_EQ(Panel().ProductSprite(), "WoodPlank1");
    EXPECT_EQ(Panel().ProductCountText(), "2/2");
    EXPECT_EQ(Panel().TimerText(), "");

    W.Press(InfoPanel::ActionName); // take: two planks now, then the next step counts down
    // Zero elapsed time lets the panel pick up the new state while the countdown still stands at
    // its full twenty seconds.
    W.Frame(0);
    ASSERT_EQ(workshopAttribute->State(), WorkshopStates::Producing);
    EXPECT_EQ(Panel().ActionLabel(), "Speed up");
    EXPECT_EQ(Panel().PriceIcon(), UiStyle::GemsIcon);
    EXPECT_EQ(Panel().TimerText(), "00:20");
    EXPECT_EQ(Panel().PriceText(), "Free"); // twenty seconds: nothing to pay
    EXPECT_EQ(Panel().ProductCountText(), "0/1");
    // Three seconds off twenty leave seventeen, which also shows that the timer text follows the
    // workshop without a new selection.
    W.Run(3000);
    EXPECT_EQ(Panel().TimerText(), "00:17");
}

TEST_F(InfoPanelTest, ASpeedUpCostsItsGemsOrSendsTheNoGemsMessage)
{
    // The state and the remaining time are forced, so the price depends on 150 seconds alone and
    // not on a production step from the content.
    workshopAttribute->SetState(WorkshopStates::Producing);
    workshopAttribute->SetRemainUpgradeTime(150); // three gems
    W.Info.TakeGems(W.Info.Gems());
    // One gem short of the price. The refusal must leave both gems in the purse.
    W.Info.AddGems(2);
    W.Select(workshop);
    EXPECT_EQ(Panel().PriceText(), "3");
    W.Press(InfoPanel::ActionName);
    ASSERT_EQ(W.World.Messages.size(), 1u);
    EXPECT_EQ(W.World.Messages[0].MessageSender, GameMessageSender::Gems);
    EXPECT_EQ(W.Info.Gems(), 2);

    // The third gem meets the price exactly, so the purse ends at 0 and the rest of the wait is
    // dropped.
    W.Info.AddGems(1);
    W.Select(workshop);
    W.Press(InfoPanel::ActionName);
    EXPECT_EQ(W.Info.Gems(), 0);
    EXPECT_EQ(workshopAttribute->RemainUpgradeTime(), 0);
}

TEST_F(InfoPanelTest, ABrokenWorkshopShowsItsBrokenPictureAndHidesOnceDismantled)
{
    // The content is edited after Start, so the picture must be looked up from the live content
    // and not from a copy taken when the world started.
    W.World.Content().Game.Workshops[0].BrokenSprite = "SawmillBroken";
    workshopAttribute->SetState(WorkshopStates::Broken);
    W.Select(workshop);
    EXPECT_EQ(Panel().PictureSprite(), "SawmillBroken");
    EXPECT_EQ(Panel().CaptionText(), "Worn sawmill");
    // Dismantling is free, yet the button is there: an empty price does not mean that there is no
    // action.
    EXPECT_EQ(Panel().PriceText(), "");
    EXPECT_EQ(Panel().ActionLabel(), "Dismantle");

    W.Press(InfoPanel::ActionName);
    W.Run(1000);
    EXPECT_FALSE(Panel().IsOpen());
}

TEST_F(InfoPanelTest, AnItemThatLeavesTheBoardTakesThePanelWithIt)
{
    W.Select(log);
    // Goes straight to the board and bypasses the panel, as any other cause of removal would. The
    // panel has to notice by itself in the next frame, and it must drop the selection too, or the
    // button would act on an item that is gone.
    W.World.Board.RemoveItemFromGrid(log);
    W.Frame(0);
    EXPECT_FALSE(Panel().IsOpen());
    EXPECT_EQ(W.Selection.SelectedItem(), nullptr);
}

TEST_F(InfoPanelTest, APanelThatPreventsAutoHideKeepsTheItemPanelClosed)
{
    // The flag belongs to the message panel and is set before the message opens it. Without it,
    // selecting an item replaces the message.
    W.Ui->Messages().PreventAutoHide = true;
    W.World.GameMessageService.SendNoGemsGameMessage();
    W.Select(log);
    EXPECT_FALSE(Panel().IsOpen());
    EXPECT_TRUE(W.Ui->Messages().IsOpen());
}

TEST_F(InfoPanelTest, TheInfoButtonShowsTheFirstFiveStepsOfTheMergeChain)
{
    W.Select(log);
    W.Press(InfoPanel::InfoButtonName);
    MergeChainPanel& chain = Panel().MergeChain();
    ASSERT_TRUE(chain.Visible);
    EXPECT_EQ(chain.NameText(), "Wood");
    // Slots count from 0 but levels and sprites from 1, so slot 0 shows Log1 with the text "1".
    for (size_t i = 0; i < MergeChainPanel::SlotsCount; ++i)
    {
        const auto slot = chain.Slot(i);
        EXPECT_TRUE(slot.Visible);
        EXPECT_EQ(slot.Sprite, "Log" + std::to_string(i + 1));
        EXPECT_EQ(slot.LevelText, std::to_string(i + 1));
    }
    W.Press(MergeChainPanel::CloseName);
    EXPECT_FALSE(chain.Visible);
    EXPECT_TRUE(Panel().IsOpen());

    // Another selection shows the item again, not the chain.
    W.Press(InfoPanel::InfoButtonName);
    W.Select(stone);
    EXPECT_FALSE(chain.Visible);
}

TEST_F(InfoPanelTest, SelectingSomethingThatIsNotABoardItemForgetsTheShownItem)
{
    // Selectable but no cell item, so the panel has nothing to show for it.
    struct House : ISelectable
    {
    };
    W.Select(log);
    W.Selection.Select(std::make_shared<House>());
    W.Press(InfoPanel::ActionName); // nothing to sell any more
    // If the panel still held the log, the press would have sold it and emptied this cell.
    EXPECT_EQ(W.World.CellAt({1, 1, 0})->CellItem(), log);
}

} // namespace
} // namespace Hearthly::Merge::Ui
