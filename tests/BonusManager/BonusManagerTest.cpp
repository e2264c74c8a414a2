/*
 * Checks the list of untaken bonuses and its JSON form. The fixture hands its purchaser to the
 * manager at construction, so a Buy call on the purchaser is enough to put a bonus in the list,
 * and the tests then read UntakenBonuses and count Changed events. The JSON tests need no manager:
 * they write a list, compare the exact text, read it back, and then give Read inputs that it must
 * turn down with an error text.
 */
#include "BonusManager/BonusManager.h"
#include "BonusManager/BonusesJson.h"
#include "Support/AnnouncingPurchaser.h"

#include <gtest/gtest.h>

namespace Hearthly::Merge::Bonuses
{
namespace
{

class BonusManagerTest : public ::testing::Test
{
  protected:
    BonusManagerTest()
    {
        // Empty and Coins share a bank item type and differ only in their gifts, so a removal that
        // went by type would pick the wrong one.
        Gems.ExtraGifts = {{ItemId::Log, 2, 2}};
        Empty.BankItemType = BankItemType::Coins;
        Coins.BankItemType = BankItemType::Coins;
        Coins.ExtraGifts = {{ItemId::Coin, 2, 3}};
    }

    Testing::AnnouncingPurchaser Purchaser;
    // Built from Purchaser, so it has to stay declared after it; members are destroyed in reverse
    // order, and the manager goes first.
    BonusManager Manager{Purchaser};
    Config::GemBankItem Gems;
    Config::CoinBankItem Empty;
    Config::CoinBankItem Coins;
};

TEST_F(BonusManagerTest, EveryPackBecomesAnUntakenBonusWithItsGifts)
{
    int changed = 0;
    auto connection = Manager.Changed().Subscribe([&] { ++changed; });
    Purchaser.BuyCoinsPack(Coins);
    Purchaser.BuyGemsPack(Gems);
    ASSERT_EQ(Manager.UntakenBonuses().size(), 2u);
    EXPECT_EQ(Manager.UntakenBonuses()[0]->bankItemType, BankItemType::Coins);
    EXPECT_EQ(Manager.UntakenBonuses()[1]->BonusItems[0].ItemId, ItemId::Log);
    EXPECT_EQ(changed, 2);
}

TEST_F(BonusManagerTest, TakingABonusRemovesThatBonusAndNoOther)
{
    // Two purchases of the same pack give bonuses with equal contents, so only the identity of the
    // object tells them apart.
    Purchaser.BuyGemsPack(Gems);
    Purchaser.BuyGemsPack(Gems);
    const BonusPtr second = Manager.UntakenBonuses()[1];
    Manager.RemoveUntakenBonus(second);
    ASSERT_EQ(Manager.UntakenBonuses().size(), 1u);
    EXPECT_NE(Manager.UntakenBonuses()[0], second);
}

TEST_F(BonusManagerTest, ABonusWithoutGiftsIsNotMistakenForAnotherOfItsType)
{
    // An empty coin bonus first, then a coin bonus with gifts: taking the second must not remove
    // the empty one and leave the gifted one to be taken again.
    Purchaser.BuyCoinsPack(Empty);
    Purchaser.BuyCoinsPack(Coins);
    const BonusPtr gifted = Manager.UntakenBonuses()[1];
    Manager.RemoveUntakenBonus(gifted);
    ASSERT_EQ(Manager.UntakenBonuses().size(), 1u);
    EXPECT_TRUE(Manager.UntakenBonuses()[0]->BonusItems.empty());
    // Removing it again finds nothing and still tells the listeners.
    int changed = 0;
    auto connection = Manager.Changed().Subscribe([&] { ++changed; });
    Manager.RemoveUntakenBonus(gifted);
    EXPECT_EQ(Manager.UntakenBonuses().size(), 1u);
    EXPECT_EQ(changed, 1);
}

TEST_F(BonusManagerTest, SetBonusesReplacesTheListSilently)
{
    int changed = 0;
    auto connection = Manager.Changed().Subscribe([&] { ++changed; });
    Manager.SetBonuses({std::make_shared<const Bonus>(Bonus{BankItemType::Energy, {}})});
    EXPECT_EQ(Manager.UntakenBonuses().size(), 1u);
    EXPECT_EQ(changed, 0);
}

TEST(BonusesJsonTest, RoundTripKeepsTypesAndGifts)
{
    std::vector<BonusPtr> bonuses{
        std::make_shared<const Bonus>(Bonus{BankItemType::Gems, {{ItemId::ChestGold, 1, 1}, {ItemId::Clay, 2, 3}}}),
        std::make_shared<const Bonus>(Bonus{BankItemType::Energy, {}}),
    };
    const std::string text = BonusesJson::Write(bonuses);
    // The exact text pins the member names, their order and the enum numbers, such as 18 for
    // ChestGold. Renumbering an enum would change the meaning of lists already written.
    EXPECT_EQ(text, R"([{"bankItemType":0,"BonusItems":[{"ItemId":18,"Level":1,"Count":1},{"ItemId":2,"Level":2,"Count":3}]},)"
                    R"({"bankItemType":2,"BonusItems":[]}])");
    std::string error;
    const auto read = BonusesJson::Read(text, error);
    ASSERT_TRUE(read.has_value()) << error;
    ASSERT_EQ(read->size(), 2u);
    EXPECT_EQ((*read)[0]->BonusItems[1].ItemId, ItemId::Clay);
    EXPECT_EQ((*read)[0]->BonusItems[1].Count, 3);
    EXPECT_EQ((*read)[1]->bankItemType, BankItemType::Energy);
    // A null gift list is a bonus without gifts.
    const auto nulls = BonusesJson::Read(R"([{"bankItemType":1,"BonusItems":null}])", error);
    ASSERT_TRUE(nulls.has_value()) << error;
    EXPECT_TRUE((*nulls)[0]->BonusItems.empty());
}

TEST(BonusesJsonTest, MalformedRecordsAreRefused)
{
    // Each text breaks one rule: no text at all, no array, an element that is no object, type 3
    // when 0 to 2 are known, no type, gifts that are no array, an unknown item, level 0, and a
    // count of 1000.
    for (const char* text : {"", "{}", "[1]", R"([{"bankItemType":3}])", R"([{"BonusItems":[]}])",
                             R"([{"bankItemType":0,"BonusItems":{}}])",
                             R"([{"bankItemType":0,"BonusItems":[{"ItemId":99999,"Level":1,"Count":1}]}])",
                             R"([{"bankItemType":0,"BonusItems":[{"ItemId":0,"Level":0,"Count":1}]}])",
                             R"([{"bankItemType":0,"BonusItems":[{"ItemId":0,"Level":1,"Count":1000}]}])"})
    {
        // A fresh string for each text, so a message left by the previous one cannot pass the
        // check below.
        std::string error;
        EXPECT_FALSE(BonusesJson::Read(text, error).has_value()) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

} // namespace
} // namespace Hearthly::Merge::Bonuses
