/*
 * Drives the bank, take-bonuses and retention windows by pressing named buttons in a simulated UI
 * world, then reads back gems, purchases, messages and board contents. A pack bought for gems or
 * by a watched advertisement goes to the fake purchaser, whose Purchased event adds an untaken
 * bonus and opens the window that puts its gifts on the board. The fixtures share one world, so
 * stats, clock, loop and board carry over between the steps of a test. Time moves only when a test
 * runs it, which is why advertisement results need an explicit run of the loop before they are
 * checked.
 */
#include "BonusManager/BonusManager.h"
#include "Config/ScriptableObjectBankConfig.h"
#include "Hearthly.AdsSystem/AndroidAdsSystem.h"
#include "Hearthly.AdsSystem/SimulatedAdsService.h"
#include "PurchaseSystem/IPurchaseCommitter.h"
#include "PurchaseSystem/IPurchaser.h"
#include "UI/BankWindow.h"
#include "UI/BankWindowItem.h"
#include "UI/IPreviousInstalledVersions.h"
#include "UI/RetentionWindow.h"
#include "UI/TakeBonusesWindow.h"
#include "UI/TasksWindowBonuses.h"
#include "UI/UiStyle.h"
#include "UI/Widgets/Button.h"
#include "UiWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Hearthly::Merge::Ui::Testing
{
namespace
{

using ::testing::ElementsAre;

// The store's side of the bank: whether it has answered, and every pack bought.
class FakePurchaser final : public IPurchaser
{
  public:
    void Initialize() override { InitializeCalls++; }
    // Only records the gem pack and raises no event, unlike the energy and coin packs below, which
    // go through Announce.
    void BuyGemsPack(const Config::GemBankItem& item) override { Bought.push_back(item.TextKey); }
    void BuyEnergyPack(const Config::EnergBankItem& item) override { Announce(item); }
    void BuyCoinsPack(const Config::CoinBankItem& item) override { Announce(item); }
    Platform::Event<const Config::BankItem&>& Purchased() override { return PurchasedEvent; }
    std::string GetLocalizedItemPrice(const std::string& productId) const override
    {
        // The empty price and IsInitialized follow the same flag, so a price cannot be had before
        // the store counts as ready.
        return Ready ? productId + " 1.99 USD" : "";
    }
    bool IsInitialized() const override { return Ready; }
    Platform::Event<>& Initialized() override { return InitializedEvent; }

    // Records the pack before raising the event, so handlers that run during Raise already find it
    // in Bought. Tests also reach this through BuyCoinsPack and BuyEnergyPack to get a bonus
    // without paying gems.
    void Announce(const Config::BankItem& item)
    {
        Bought.push_back(item.TextKey);
        PurchasedEvent.Raise(item);
    }

    // Setting this does not raise InitializedEvent; a test that flips it has to let the window
    // look again.
    bool Ready = false;
    int InitializeCalls = 0;
    std::vector<std::string> Bought;
    Platform::Event<const Config::BankItem&> PurchasedEvent;
    Platform::Event<> InitializedEvent;
};

// Builds one gem pack, two coin packs and one energy pack, then starts the bank window on them.
// Members are constructed in declaration order: the world comes first because the advertisement
// service and system take references into it.
class BankWindowsTest : public ::testing::Test
{
  protected:
    // Length of the simulated advertisement in seconds; tests multiply it by 1000 to run the world
    // past its end.
    static constexpr int AdSeconds = 3;

    BankWindowsTest()
    {
        auto& texts = Ui.World.Content().Texts;
        // Each text is its key without the leading "UI/": substr(3) turns "UI/CoinsPack1" into
        // "CoinsPack1", which is what the tests expect to read.
        for (const char* key : {"UI/Wnd_Bank_CaptionCoins", "UI/Wnd_Bank_CaptionEnergy", "UI/Wnd_Bank_CaptionGems",
                                "UI/CoinsPack1", "UI/CoinsPack2", "UI/EnergyPack1"})
        {
            texts.SetTranslation(key, std::string(key).substr(3));
        }
        texts.SetTranslation("UI/Bank_PriceLoading", "...");
        texts.SetTranslation("Wnd_Bank_Advertisement", "Watch");
        Config::GemBankItem gems;
        gems.TextKey = "GemsPack1";
        gems.GoogleStoreKey = "gems.small";
        gems.Value = 50;
        gems.ExtraGifts = {{ItemId::Log, 2, 2}, {ItemId::Stone, 1, 1}};
        Bank._bankItems = {gems};
        Config::CoinBankItem coins;
        coins.BankItemType = BankItemType::Coins;
        coins.TextKey = "CoinsPack1";
        // The fraction is deliberate input: 12 gems are too few for 12.7, yet a purchase takes
        // only the whole 12.
        coins.Price = 12.7f;
        coins.Advertisement = true;
        // A gift is item, level and count: this one later shows up as three coins of level 2 on
        // the board.
        coins.ExtraGifts = {{ItemId::Coin, 2, 3}};
        // Copies the first pack, gifts included, so the two differ only in key, price and the
        // advertisement flag.
        Config::CoinBankItem dear = coins;
        dear.TextKey = "CoinsPack2";
        dear.Price = 40;
        dear.Advertisement = false;
        Bank._coinItems = {coins, dear};
        Config::EnergBankItem energy;
        energy.BankItemType = BankItemType::Energy;
        energy.TextKey = "EnergyPack1";
        energy.Price = 8;
        energy.Advertisement = true;
        energy.ExtraGifts = {{ItemId::EnergyBall, 2, 2}};
        Bank._energyItems = {energy};

        Ads.Start();
        Window = &Ui.Ui->Canvas().Add<BankWindow>(BankWindow::Services{Ui.Tweens, Ui.World.Log, Ui.World.Content().Texts,
                                                                       Ui.Sprites, Bank, Purchaser, Ads, Ui.Info,
                                                                       Ui.World.GameMessageService});
        // ShowBank reaches the window through this registration, so it is made before the UI and
        // the window are started.
        Ui.Ui->SetBankWindow(Window);
        Ui.Start();
        Window->Start();
    }

    // Looks the item up afresh on each call, because a slot shows a different pack once the page
    // changes. An index past the shown items fails in at() rather than reading beyond the list.
    const BankWindowItem& Item(size_t i) const { return *Window->ShownItems().at(i); }

    UiWorld Ui;
    Config::ScriptableObjectBankConfig Bank;
    FakePurchaser Purchaser;
    Ads::SimulatedAdsService AdService{Ui.World.Loop, Ui.World.Log, {AdSeconds, false}};
    Ads::AndroidAdsSystem Ads{AdService, Ui.World.Loop, Ui.World.Clock, Ui.World.Log, "1234567"};
    BankWindow* Window = nullptr;
};

TEST_F(BankWindowsTest, UntilTheStoreHasAnsweredGemPacksShowAPlaceholderAndCannotBeBought)
{
    // The fixture has already started the window, and that start must have asked the store to
    // initialize exactly once.
    EXPECT_EQ(Purchaser.InitializeCalls, 1);
    Ui.Ui->ShowBank(BankItemType::Gems);
    EXPECT_EQ(Item(0).PriceText(), "...");
    EXPECT_FALSE(Item(0).IsBuyEnabled());
    std::string why;
    EXPECT_FALSE(Ui.Ui->PressByName("bank.item.0.buy", &why));
    EXPECT_TRUE(Purchaser.Bought.empty());

    // No Initialized event is raised here, so the real price must come from the frame and the
    // Update that follow.
    Purchaser.Ready = true;
    Ui.Frame(16);
    Window->Update();
    EXPECT_EQ(Item(0).PriceText(), "gems.small 1.99 USD");
    EXPECT_TRUE(Ui.Press("bank.item.0.buy"));
    // Exactly one entry also proves that the refused press above left no purchase behind.
    EXPECT_THAT(Purchaser.Bought, ElementsAre("GemsPack1"));
    EXPECT_THAT(Item(0).GiftTexts(), ElementsAre("x2", "x1"));
}

TEST_F(BankWindowsTest, APagesShowsOnlyItsPacksWithItsCaption)
{
    Ui.Ui->ShowBank(BankItemType::Energy);
    EXPECT_EQ(Window->CaptionText(), "Wnd_Bank_CaptionEnergy");
    ASSERT_EQ(Window->ShownItems().size(), 1u);
    EXPECT_EQ(Item(0).AmountText(), "EnergyPack1");
    // Page 1 is the coins page; switching happens inside the open window, without another
    // ShowBank.
    EXPECT_TRUE(Ui.Press("bank.page.1"));
    EXPECT_EQ(Window->ShownItems().size(), 2u);
    EXPECT_EQ(Window->CaptionText(), "Wnd_Bank_CaptionCoins");
    EXPECT_TRUE(Item(0).IsAdShown());
    EXPECT_FALSE(Item(1).IsAdShown());
    // No view has been used yet, so all five of five are left.
    EXPECT_EQ(Item(0).AdText(), "Watch 5/5");
}

// Pins both sides of the 12.7 price. With 12 gems the press is refused, nothing is taken and one
// message is sent; with 13 gems the press takes 12 and leaves 1.
TEST_F(BankWindowsTest, ACoinPackCostsItsPriceInWholeGemsOrTheNoGemsMessage)
{
    Ui.Ui->ShowBank(BankItemType::Coins);
    Ui.World.Stats.SetGems(12);
    EXPECT_TRUE(Ui.Press("bank.item.0.buy"));
    EXPECT_EQ(Ui.Info.Gems(), 12);
    EXPECT_TRUE(Purchaser.Bought.empty());
    // Stops the test unless there is exactly one message, since the next line indexes into the
    // list.
    ASSERT_EQ(Ui.World.Messages.size(), 1u);
    EXPECT_EQ(Ui.World.Messages[0].MessageSender, GameMessageSender::Gems);

    Ui.World.Stats.SetGems(13);
    EXPECT_TRUE(Ui.Press("bank.item.0.buy"));
    EXPECT_EQ(Ui.Info.Gems(), 1);
    EXPECT_THAT(Purchaser.Bought, ElementsAre("CoinsPack1"));
}

// The pack is fixed when the button is pressed, not read from the item when the advertisement
// ends. Otherwise the reused slot would grant EnergyPack1, and the view would count against the
// energy market.
TEST_F(BankWindowsTest, AWatchedAdvertisementGrantsThePressedPackEvenWhenTheWindowWasReused)
{
    Ui.Ui->ShowBank(BankItemType::Coins);
    EXPECT_TRUE(Ui.Press("bank.item.0.ad"));
    EXPECT_TRUE(AdService.IsShowing());
    // Meanwhile the bank closes and opens on the energy page: item 0 now shows another pack.
    Window->Hide();
    Ui.Ui->ShowBank(BankItemType::Energy);
    EXPECT_EQ(Item(0).AmountText(), "EnergyPack1");
    // Runs the full 3000 ms before Close, so the advertisement counts as watched; closing sooner
    // counts as skipped.
    Ui.Run(AdSeconds * 1000);
    AdService.Close();
    // Lets the due work on the loop run, so that the grant has happened before the checks.
    Ui.World.Loop.RunDue();
    EXPECT_THAT(Purchaser.Bought, ElementsAre("CoinsPack1"));
    // The grant closes the bank although it had been opened again on the other page.
    EXPECT_FALSE(Window->IsOpen());
    EXPECT_EQ(Ads.Model().CoinsAdViewsCounter, 1);
    EXPECT_EQ(Ads.Model().EnergyAdViewsCounter, 0);
}

TEST_F(BankWindowsTest, ASkippedAdvertisementGrantsNothingAndAUsedUpMarketDisablesItsButton)
{
    Ui.Ui->ShowBank(BankItemType::Energy);
    EXPECT_TRUE(Ui.Press("bank.item.0.ad"));
    // One second of the three has passed when the advertisement is closed, so there is no grant
    // and the bank stays open.
    Ui.Run(1000);
    AdService.Close();
    Ui.World.Loop.RunDue();
    EXPECT_TRUE(Purchaser.Bought.empty());
    EXPECT_TRUE(Window->IsOpen());

    // The name before :: is looked up among namespaces and types only, so this finds the namespace
    // although the fixture has a member called Ads.
    Ads::AdsModel spent;
    spent.EnergyAdViewsCounter = 5;
    // The first view is dated now and the clock does not move before the check, so the button
    // shows the whole wait of 24 hours.
    spent.FirstEnergyViewTime = Ui.World.Clock.LocalNow();
    Ads.SetModel(spent);
    Window->Update();
    EXPECT_FALSE(Item(0).IsAdEnabled());
    EXPECT_EQ(Item(0).AdText(), "24:00:00");
}

// Adds the board, the bonus manager and the take-bonuses window to the started bank. The base
// constructor and the Manager member are finished before this constructor's body runs, so the
// window can take references to both.
class TakeBonusesWindowTest : public BankWindowsTest
{
  protected:
    TakeBonusesWindowTest()
    {
        // Four by three gives 12 cells, the number a later test expects to find all free.
        Ui.World.AddCells(4, 3);
        Take = &Ui.Ui->Canvas().Add<TakeBonusesWindow>(TakeBonusesWindow::Services{
            Ui.Tweens, Ui.World.Content().Texts, Ui.Sprites, *Ui.Ui, Ui.World.Board, Ui.World.Factories.CellItems,
            Ui.World.GameMessageService, Manager, Purchaser});
        Ui.Ui->RegisterWindow(*Take);
    }

    Bonuses::BonusManager Manager{Purchaser};
    TakeBonusesWindow* Take = nullptr;
};

TEST_F(TakeBonusesWindowTest, EveryPackOpensTheWindowAndTakingPutsItsGiftsOnTheBoard)
{
    Ui.Ui->ShowBank(BankItemType::Coins);
    Ui.World.Stats.SetGems(50);
    EXPECT_TRUE(Ui.Press("bank.item.0.buy"));
    EXPECT_TRUE(Take->IsOpen());
    // The purchase swaps the windows: the bank closes as the take-bonuses window opens.
    EXPECT_FALSE(Window->IsOpen());
    EXPECT_TRUE(Ui.Press("bonuses.take"));
    EXPECT_FALSE(Take->IsOpen());
    EXPECT_EQ(Ui.World.Board.GetCellItemsCount(ItemId::Coin, 2), 3);
    EXPECT_TRUE(Manager.UntakenBonuses().empty());
}

TEST_F(TakeBonusesWindowTest, WithoutAFreeCellPerGiftNothingIsCreatedAndTheWindowStays)
{
    // The pack holds three coins and there are two free cells. Taking is all or nothing, so both
    // cells must still be free afterwards instead of receiving two of the coins.
    Ui.World.FillBoardLeaving(2);
    Purchaser.BuyCoinsPack(Bank._coinItems[0]);
    EXPECT_TRUE(Ui.Press("bonuses.take"));
    EXPECT_TRUE(Take->IsOpen());
    EXPECT_EQ(Ui.World.Board.FreeCellsCount(), 2);
    EXPECT_EQ(Manager.UntakenBonuses().size(), 1u);
    ASSERT_FALSE(Ui.World.Messages.empty());
    EXPECT_EQ(Ui.World.Messages.back().MessageSender, GameMessageSender::Grid);
    // Closing leaves it untaken.
    EXPECT_TRUE(Ui.Press("bonuses.close"));
    EXPECT_EQ(Manager.UntakenBonuses().size(), 1u);
}

TEST_F(TakeBonusesWindowTest, APackWithoutGiftsStillOpensAndTakingRemovesOnlyItsBonus)
{
    Config::CoinBankItem bare;
    bare.BankItemType = BankItemType::Coins;
    Purchaser.BuyCoinsPack(Bank._coinItems[0]);
    // Hiding does not take the bonus, so the next purchase leaves two untaken ones, with the one
    // without gifts shown.
    Take->Hide();
    Purchaser.BuyCoinsPack(bare);
    EXPECT_TRUE(Take->IsOpen());
    EXPECT_TRUE(Take->GiftSprites().empty());
    EXPECT_TRUE(Ui.Press("bonuses.take"));
    ASSERT_EQ(Manager.UntakenBonuses().size(), 1u);
    // The remaining bonus has one gift entry, which tells the coin pack from the bare one.
    EXPECT_EQ(Manager.UntakenBonuses()[0]->BonusItems.size(), 1u);
    // All 12 cells are free: taking the bare bonus must not create the gifts of the other.
    EXPECT_EQ(Ui.World.Board.FreeCellsCount(), 12);
}

// The tasks window's place for the untaken bonuses: a button a bonus in the order bought, each
// opening the take-bonuses window on that very bonus; taking one leaves the others listed.
TEST_F(TakeBonusesWindowTest, TheTasksWindowListsTheUntakenBonusesAndOpensTheOnePressed)
{
    auto& place = Ui.Ui->Canvas().Add<Widget>("taskswindow.bonuses");
    // The height starts at zero and follows the list: zero without bonuses, two row heights with
    // two.
    place.Place(Anchor::TopLeft, {0, 0}, {440, 0});
    // Nothing below tells the list to refresh; it has to follow the manager's bonuses by itself.
    TasksWindowBonuses bonuses({place, Manager, *Take, *Ui.Ui, Ui.World.Content().Texts});
    EXPECT_TRUE(bonuses.Buttons().empty());
    EXPECT_EQ(place.DeclaredSize().y, 0.0f);

    Purchaser.BuyCoinsPack(Bank._coinItems[0]);
    Take->Hide();
    Purchaser.BuyEnergyPack(Bank._energyItems[0]);
    Take->Hide();
    ASSERT_EQ(bonuses.Buttons().size(), 2u);
    EXPECT_EQ(bonuses.Buttons()[0]->Icon, UiStyle::CoinsIcon);
    EXPECT_EQ(bonuses.Buttons()[1]->Icon, UiStyle::EnergyIcon);
    EXPECT_EQ(place.DeclaredSize().y, 2 * TasksWindowBonuses::RowHeight);

    // The energy bonus was shown last, so finding bonus 0 now proves that the press chose it.
    EXPECT_TRUE(Ui.Press("taskswindow.bonus.0"));
    EXPECT_TRUE(Take->IsOpen());
    EXPECT_EQ(Take->ShownBonus(), Manager.UntakenBonuses()[0]);
    EXPECT_TRUE(Ui.Press("bonuses.take"));
    EXPECT_EQ(Ui.World.Board.GetCellItemsCount(ItemId::Coin, 2), 3);
    ASSERT_EQ(Manager.UntakenBonuses().size(), 1u);
    ASSERT_EQ(bonuses.Buttons().size(), 1u);
    EXPECT_EQ(bonuses.Buttons()[0]->Icon, UiStyle::EnergyIcon);

    // Buttons are named by position, not by bonus: after the first is taken, the energy bonus
    // moves up to index 0.
    EXPECT_TRUE(Ui.Press("taskswindow.bonus.0"));
    EXPECT_EQ(Take->ShownBonus(), Manager.UntakenBonuses()[0]);
    EXPECT_EQ(Take->ShownBonus()->bankItemType, BankItemType::Energy);
    // A stale index opens nothing.
    Take->Hide();
    bonuses.Open(5);
    EXPECT_FALSE(Take->IsOpen());
}

// Answers from a plain flag, which a test can change between two windows built on the same store.
class FixedVersions final : public IPreviousInstalledVersions
{
  public:
    bool HasEarlierVersions() const override { return Earlier; }
    bool Earlier = false;
};

// Flushes the store for real and counts the calls, so a test can tell one commit from several.
class CountingCommitter final : public IPurchaseCommitter
{
  public:
    explicit CountingCommitter(Platform::MemoryKeyValueStore& store) : _store(store) {}
    bool CommitGrant() override
    {
        ++Commits;
        return _store.Flush();
    }
    int Commits = 0;

  private:
    // Borrowed from the fixture's world, which is therefore declared before the committer.
    Platform::MemoryKeyValueStore& _store;
};

class RetentionWindowTest : public ::testing::Test
{
  protected:
    // Builds and starts a further window on the same store, which plays the part of a restart:
    // Start decides from the stored key and the versions whether to open.
    RetentionWindow& Make()
    {
        auto& window = Ui.Ui->Canvas().Add<RetentionWindow>(Ui.Tweens, Ui.World.Content().Texts, Ui.Info, Ui.Store,
                                                            Versions, Committer);
        window.Start();
        return window;
    }

    UiWorld Ui;
    FixedVersions Versions;
    CountingCommitter Committer{Ui.Store};
};

TEST_F(RetentionWindowTest, AFreshInstallNeverSeesIt)
{
    RetentionWindow& window = Make();
    EXPECT_FALSE(window.IsOpen());
    // The default of -1 tells a key that was never written from the stored 0, which marks a player
    // who is not to get the gift.
    EXPECT_EQ(Ui.Store.GetInt(RetentionWindow::Key, -1), 0);
    // Saves of an earlier version turning up later change nothing: the key is there.
    Versions.Earlier = true;
    EXPECT_FALSE(Make().IsOpen());
}

TEST_F(RetentionWindowTest, AnUpdatingPlayerGetsTheGemsOnceWithTheKeyInTheSameCommit)
{
    Versions.Earlier = true;
    RetentionWindow& window = Make();
    EXPECT_TRUE(window.IsOpen());
    window.ButtonClicked();
    EXPECT_FALSE(window.IsOpen());
    EXPECT_EQ(Ui.Info.Gems(), RetentionWindow::Gems);
    // One commit with nothing left unflushed means that the key was written before the flush and
    // not after it.
    EXPECT_EQ(Committer.Commits, 1);
    EXPECT_FALSE(Ui.Store.HasUnflushedChanges());
    EXPECT_EQ(Ui.Store.GetInt(RetentionWindow::Key, -1), 1);
    // Pressed again (or after a restart): closes, gives nothing.
    window.Show();
    window.ButtonClicked();
    EXPECT_FALSE(window.IsOpen());
    EXPECT_EQ(Ui.Info.Gems(), RetentionWindow::Gems);
    // Earlier is still true here, so only the stored 1 keeps the new window closed.
    EXPECT_FALSE(Make().IsOpen());
}

} // namespace
} // namespace Hearthly::Merge::Ui::Testing
