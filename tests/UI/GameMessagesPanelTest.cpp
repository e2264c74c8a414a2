/*
 * Checks how the message panel follows the game message service: which message it shows, when it
 * closes and where its button leads. A message goes in through the service, the panel opens on it,
 * and the test reads the panel's texts or presses its button and looks at the bank and storage
 * windows. The panel shows one message at a time, so a later sender takes over both the texts and
 * the button. The fixture starts its world before the test body runs, and slides advance as the
 * test runs frames.
 */
#include "UI/GameMessagesPanel.h"
#include "UI/InfoPanel.h"
#include "UiWorld.h"

#include <gtest/gtest.h>

namespace Hearthly::Merge::Ui
{
namespace
{

class GameMessagesPanelTest : public ::testing::Test
{
  protected:
    GameMessagesPanelTest() { W.Start(); }

    GameMessagesPanel& Panel() { return W.Ui->Messages(); }

    void Send(GameMessageSender sender, std::string caption = "Caption")
    {
        W.World.GameMessageService.SendGameMessage(caption, "Text", "Button", sender);
    }

    Testing::UiWorld W;
};

TEST_F(GameMessagesPanelTest, ANewMessageReplacesTheOneOnScreenAndItsButtonFollowsTheNewSender)
{
    W.World.GameMessageService.SendNoSpaceOnGridGameMessage();
    EXPECT_TRUE(Panel().IsOpen());
    EXPECT_EQ(Panel().CaptionText(), "No space");
    EXPECT_EQ(Panel().IconSprite(), "IconBoard");
    W.Frame(300); // part way up

    W.World.GameMessageService.SendNoGemsGameMessage();
    EXPECT_TRUE(Panel().IsOpen());
    EXPECT_EQ(Panel().CaptionText(), "Not enough gems");
    EXPECT_EQ(Panel().BodyText(), "You need more gems.");
    EXPECT_EQ(Panel().ButtonLabel(), "Get gems");
    EXPECT_EQ(Panel().IconSprite(), "IconGems");

    W.Press(GameMessagesPanel::ButtonName);
    EXPECT_FALSE(Panel().IsOpen());
    EXPECT_TRUE(W.Bank.IsOpen());
    EXPECT_EQ(W.Bank.Page, BankItemType::Gems);
    EXPECT_FALSE(W.StorageWindow.IsOpen());
}

TEST_F(GameMessagesPanelTest, EachSenderLeadsToItsRemedyOrOnlyCloses)
{
    struct Case
    {
        GameMessageSender Sender;
        // No value means the bank must stay closed and without a page.
        std::optional<BankItemType> Bank;
        bool Storage;
    };
    const Case cases[] = {
        {GameMessageSender::Gems, BankItemType::Gems, false},
        {GameMessageSender::Coins, BankItemType::Coins, false},
        {GameMessageSender::Energy, BankItemType::Energy, false},
        {GameMessageSender::Grid, std::nullopt, true},
        {GameMessageSender::Storage, std::nullopt, true},
        {GameMessageSender::Pot, std::nullopt, false},
        {GameMessageSender::GoldChest, std::nullopt, false},
        {GameMessageSender::XP, std::nullopt, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.Sender));
        // The windows keep their state from one case to the next, so without this reset a bank
        // opened for Gems would still be open in the Grid case.
        W.Bank.Hide();
        W.Bank.Page.reset();
        W.StorageWindow.Hide();
        Send(c.Sender);
        ASSERT_TRUE(Panel().IsOpen());
        W.Press(GameMessagesPanel::ButtonName);
        EXPECT_FALSE(Panel().IsOpen());
        EXPECT_EQ(W.Bank.IsOpen(), c.Bank.has_value());
        EXPECT_EQ(W.Bank.Page, c.Bank);
        EXPECT_EQ(W.StorageWindow.IsOpen(), c.Storage);
    }
}

TEST_F(GameMessagesPanelTest, WithdrawingHidesOnlyTheMessageOfThatSender)
{
    Send(GameMessageSender::Grid);
    W.World.GameMessageService.RemoveMessage(GameMessageSender::Pot);
    EXPECT_TRUE(Panel().IsOpen());
    W.World.GameMessageService.RemoveMessage(GameMessageSender::Grid);
    EXPECT_FALSE(Panel().IsOpen());

    // Replaced: the first sender's withdrawal no longer concerns the panel.
    Send(GameMessageSender::Pot);
    Send(GameMessageSender::Coins);
    W.World.GameMessageService.RemoveMessage(GameMessageSender::Pot);
    EXPECT_TRUE(Panel().IsOpen());
}

TEST_F(GameMessagesPanelTest, ASenderWithoutAnIconKeepsThePreviousOne)
{
    Send(GameMessageSender::Coins);
    // GoldChest has no icon of its own, so the caption changes while the sprite set for Coins
    // stays.
    Send(GameMessageSender::GoldChest, "A chest");
    EXPECT_EQ(Panel().CaptionText(), "A chest");
    EXPECT_EQ(Panel().IconSprite(), "IconCoins");
}

TEST_F(GameMessagesPanelTest, ClearingTheBoardSelectionHidesTheMessage)
{
    Send(GameMessageSender::Energy);
    W.Selection.ClearSelection();
    EXPECT_FALSE(Panel().IsOpen());
}

TEST_F(GameMessagesPanelTest, AMessageSentBeforeThePanelStartedIsDropped)
{
    // The fixture's own world has already started, so an unstarted one is needed to send a message
    // ahead of its panel.
    Testing::UiWorld fresh;
    fresh.World.GameMessageService.SendNoGemsGameMessage();
    fresh.Start();
    EXPECT_FALSE(fresh.Ui->Messages().IsOpen());
    EXPECT_FALSE(fresh.Ui->Messages().LastMessage().has_value());
}

TEST_F(GameMessagesPanelTest, ThePanelSlidesUpAboveTheButtonBarAndOutOfReachWhenHidden)
{
    Send(GameMessageSender::Grid);
    W.Frame(1000);
    const Platform::RectF shown = Panel().ScreenRect();
    // At rest the panel's lower edge lies at 960 - 100 = 860, which leaves the bottom 100 free for
    // the button bar.
    EXPECT_NEAR(shown.Bottom(), 960 - 100, 0.5f);
    EXPECT_TRUE(W.Ui->Canvas().IsOverInterface({shown.CenterX(), shown.CenterY()}));

    Panel().Hide();
    // 100 ms after hiding, the old centre must already let pointers through; the panel's place
    // below the screen is checked only after a further 1000 ms.
    W.Frame(100);
    EXPECT_FALSE(W.Ui->Canvas().IsOverInterface({shown.CenterX(), shown.CenterY()}));
    W.Frame(1000);
    EXPECT_GE(Panel().ScreenRect().Y, 960);
}

} // namespace
} // namespace Hearthly::Merge::Ui
