/*
 * Drives purchases through the complete service stack and checks that a payment is granted once,
 * saved, and only then confirmed to the store. A test first lets the store start up, then buys a
 * pack and answers the store's question, or hands a transaction straight to the purchaser as a
 * redelivery. The results are read from the player's gems, the bonuses, the journal and the
 * device. The crash tests stop between two of these steps, restart the world and let the store
 * deliver again.
 */
#include "PurchaseFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Hearthly::Merge::Testing
{
namespace
{

using ::testing::ElementsAre;

class PurchaserTest : public ::testing::Test
{
  protected:
    PurchaseWorld World;

    // Takes the answer as a member function pointer, so Buy, Cancel and Fail share one path. A
    // failed ASSERT here leaves this helper, not the calling test.
    void BuyAndAnswer(size_t pack, void (LocalStore::*answer)())
    {
        World.Buyer->BuyGemsPack(World.Bank._bankItems[pack]);
        ASSERT_TRUE(World.Store->OpenQuestion().has_value());
        (World.Store.get()->*answer)();
    }
};

TEST_F(PurchaserTest, UntilTheStoreIsReadyThereIsNoPriceAndBuyingOnlyLogs)
{
    EXPECT_FALSE(World.Buyer->IsInitialized());
    EXPECT_EQ(World.Buyer->GetLocalizedItemPrice("gems.small"), "");
    // Buying too early must return after a log line, without opening a question.
    World.Buyer->BuyGemsPack(World.Bank._bankItems[0]);
    EXPECT_TRUE(World.Log.Contains("BuyProductID FAIL. Not initialized."));
    EXPECT_FALSE(World.Store->OpenQuestion().has_value());

    int initialized = 0;
    auto connection = World.Buyer->Initialized().Subscribe([&] { ++initialized; });
    // Stops at 1499 of 1500 ms, so the next single millisecond shows that the store becomes ready
    // exactly when its delay ends.
    World.Loop.AdvanceBy(PurchaseWorld::StartupMs - 1);
    EXPECT_FALSE(World.Buyer->IsInitialized());
    World.Loop.AdvanceBy(1);
    EXPECT_TRUE(World.Buyer->IsInitialized());
    EXPECT_EQ(initialized, 1);
    EXPECT_EQ(World.Buyer->GetLocalizedItemPrice("gems.large"), "9.99 USD");
}

TEST_F(PurchaserTest, BuyGrantsGemsAndBonusCommitsThenConfirms)
{
    World.WaitForStore();
    std::vector<std::string> announced;
    auto connection = World.Buyer->Purchased().Subscribe([&](const Config::BankItem& item) {
        announced.push_back(item.TextKey);
        // Announced before the gems are added.
        EXPECT_EQ(World.Player->Gems(), 0);
    });
    BuyAndAnswer(1, &LocalStore::Buy);
    EXPECT_THAT(announced, ElementsAre("GemsPack2"));
    EXPECT_EQ(World.Player->Gems(), 600);
    // The pack's two gifts, a chest and clay, arrive as one bonus with two items, not as two
    // bonuses.
    ASSERT_EQ(World.Bonuses->UntakenBonuses().size(), 1u);
    EXPECT_EQ(World.Bonuses->UntakenBonuses()[0]->BonusItems.size(), 2u);
    // Durable before the store heard "complete".
    EXPECT_FALSE(World.Device.HasUnflushedChanges());
    EXPECT_EQ(World.SavedGems(), 600);
    // The purchaser answered that the purchase was complete, so the store marked its transaction
    // confirmed.
    EXPECT_TRUE(World.Journal->PendingTransactions().empty());
    EXPECT_TRUE(World.Log.Contains("Purchasing product asychronously: 'gems.large'"));
}

TEST_F(PurchaserTest, CancelAndFailChangeNothingAndLogTheFailure)
{
    World.WaitForStore();
    BuyAndAnswer(0, &LocalStore::Cancel);
    BuyAndAnswer(0, &LocalStore::Fail);
    EXPECT_EQ(World.Player->Gems(), 0);
    EXPECT_TRUE(World.Bonuses->UntakenBonuses().empty());
    // Neither answer leaves a journal entry, so there is nothing to deliver again at the next
    // start.
    EXPECT_TRUE(World.Journal->Transactions().empty());
    EXPECT_THAT(World.Log.Errors(), ElementsAre("Inapp purchase gems.small failed :UserCancelled",
                                                "Inapp purchase gems.small failed :PaymentDeclined"));
}

TEST_F(PurchaserTest, ARepeatedDeliveryOfOneTransactionGrantsOnce)
{
    World.WaitForStore();
    EXPECT_EQ(World.Buyer->ProcessPurchase("gems.small", "t-1"), PurchaseProcessingResult::Complete);
    // The repeat must also answer Complete, although it grants nothing; otherwise the store would
    // keep the transaction pending and deliver it again.
    EXPECT_EQ(World.Buyer->ProcessPurchase("gems.small", "t-1"), PurchaseProcessingResult::Complete);
    EXPECT_EQ(World.Player->Gems(), 50);
    EXPECT_EQ(World.Bonuses->UntakenBonuses().size(), 1u);
    // A new transaction of the same product is a new purchase.
    EXPECT_EQ(World.Buyer->ProcessPurchase("gems.small", "t-2"), PurchaseProcessingResult::Complete);
    EXPECT_EQ(World.Player->Gems(), 100);
}

TEST_F(PurchaserTest, AnUnknownProductGrantsNothingAndStaysUnconfirmed)
{
    World.WaitForStore();
    // This id is in neither the bank nor the product list. Pending keeps the payment open in the
    // store instead of closing it without a grant.
    EXPECT_EQ(World.Buyer->ProcessPurchase("gems.removed", "t-9"), PurchaseProcessingResult::Pending);
    EXPECT_EQ(World.Player->Gems(), 0);
    EXPECT_TRUE(World.Bonuses->UntakenBonuses().empty());
    // Recording the id would make a later delivery look granted, even once the product is known
    // again.
    EXPECT_FALSE(World.Ledger->Contains("t-9"));
}

TEST_F(PurchaserTest, AGrantThatCannotBeSavedIsNotConfirmedAndNotGrantedTwiceInTheRun)
{
    World.WaitForStore();
    // With flushing broken the grant reaches memory, so the gems go to 50, but the commit fails
    // and the transaction stays pending.
    World.Device.SetFlushFails(true);
    BuyAndAnswer(0, &LocalStore::Buy);
    ASSERT_EQ(World.Journal->PendingTransactions().size(), 1u);
    EXPECT_EQ(World.Player->Gems(), 50);
    // The store tries again in this run: confirmed only once it is saved, never granted again.
    World.Device.SetFlushFails(false);
    const std::string id = World.Journal->PendingTransactions()[0].TransactionId;
    // The ledger already knows the id, so this call only has to repeat the commit, which now
    // succeeds.
    EXPECT_EQ(World.Buyer->ProcessPurchase("gems.small", id), PurchaseProcessingResult::Complete);
    EXPECT_EQ(World.Player->Gems(), 50);
}

TEST_F(PurchaserTest, AGemPackWithoutAStoreKeyIsNotOffered)
{
    // The product list still offers gems.small; what counts is that no bank item names it. The
    // restart is needed because the purchaser is set up from the bank when it initializes.
    World.Bank._bankItems[0].GoogleStoreKey.clear();
    World.Restart();
    World.WaitForStore();
    World.Buyer->BuyGemsPack(World.Bank._bankItems[0]);
    EXPECT_TRUE(World.Log.Contains(
        "BuyProductID: FAIL. Not purchasing product, either is not found or is not available for purchase"));
    EXPECT_FALSE(World.Store->OpenQuestion().has_value());
    EXPECT_EQ(World.Buyer->GetLocalizedItemPrice("gems.small"), "");
}

TEST_F(PurchaserTest, CoinAndEnergyPacksOnlyAnnounceThemselves)
{
    Config::CoinBankItem coins;
    coins.BankItemType = BankItemType::Coins;
    coins.ExtraGifts = {{ItemId::Coin, 2, 3}};
    // There is no WaitForStore() before this: coin packs do not pass through the store, and their
    // gift arrives as a bonus at once.
    World.Buyer->BuyCoinsPack(coins);
    ASSERT_EQ(World.Bonuses->UntakenBonuses().size(), 1u);
    EXPECT_EQ(World.Bonuses->UntakenBonuses()[0]->bankItemType, BankItemType::Coins);
    EXPECT_EQ(World.Player->Gems(), 0);
}

TEST(LocalStoreStartTest, AStartUpSetToFailLeavesTheBankWithoutPrices)
{
    LocalStoreSettings settings;
    settings.FailStartup = true;
    // The world overwrites only the start-up delay, so FailStartup reaches the store unchanged.
    PurchaseWorld world(settings);
    world.WaitForStore();
    EXPECT_FALSE(world.Buyer->IsInitialized());
    EXPECT_EQ(world.Buyer->GetLocalizedItemPrice("gems.small"), "");
    EXPECT_TRUE(world.Log.Contains("Inapp initialization failed :the test store is set to fail its start-up"));
}

// A kill between the grant and the store's confirmation, then a restart.
TEST(PurchaseCrashTest, AKillBetweenGrantAndConfirmGrantsExactlyOnceAfterTheRestart)
{
    LocalStoreSettings settings;
    // The store calls ExitProcess after the grant and before the confirmation. The fixture only
    // counts the call, so the test can look at the pending transaction before it restarts.
    settings.ExitBeforeConfirm = true;
    PurchaseWorld world(settings);
    world.WaitForStore();
    world.Buyer->BuyGemsPack(world.Bank._bankItems[1]);
    world.Store->Buy();
    EXPECT_EQ(world.Exits, 1);
    ASSERT_EQ(world.Journal->PendingTransactions().size(), 1u);

    // Restart() builds the new store from Settings, so the flag has to be cleared first or the
    // redelivery would stop at the same point.
    world.Settings.ExitBeforeConfirm = false;
    world.Restart();
    // Restoring the counters record is the save system's; the saved one already holds the grant.
    EXPECT_EQ(world.Bonuses->UntakenBonuses().size(), 1u);
    EXPECT_EQ(world.SavedGems(), 600);
    world.WaitForStore();
    // Redelivered, recognised, confirmed; no second grant.
    EXPECT_TRUE(world.Journal->PendingTransactions().empty());
    EXPECT_EQ(world.Bonuses->UntakenBonuses().size(), 1u);
    // This world does not load the saved gems into the player, so the count starts at 0. A second
    // grant would show here as 600.
    EXPECT_EQ(world.Player->Gems(), 0);
    EXPECT_EQ(world.SavedGems(), 600);
}

// A kill after the store journaled the payment and before the grant was saved.
TEST(PurchaseCrashTest, AKillBeforeTheGrantWasSavedGrantsItAtTheNextStart)
{
    PurchaseWorld world;
    world.WaitForStore();
    // Set before buying, so the payment is journaled while the grant stays unflushed and is lost
    // in the restart.
    world.Device.SetFlushFails(true);
    world.Buyer->BuyGemsPack(world.Bank._bankItems[0]);
    world.Store->Buy();
    // Flushing has to work again before the restart, or the redelivered grant could not be saved
    // and confirmed either.
    world.Device.SetFlushFails(false);
    world.Restart();
    // Right after the restart nothing has been granted yet; the journaled payment is delivered
    // once the store has started up.
    EXPECT_TRUE(world.Bonuses->UntakenBonuses().empty());
    world.WaitForStore();
    // 50 and not 100: the first grant went with the killed run and the redelivery granted once.
    EXPECT_EQ(world.Player->Gems(), 50);
    EXPECT_EQ(world.Bonuses->UntakenBonuses().size(), 1u);
    EXPECT_TRUE(world.Journal->PendingTransactions().empty());
    EXPECT_EQ(world.SavedGems(), 50);
}

} // namespace
} // namespace Hearthly::Merge::Testing
