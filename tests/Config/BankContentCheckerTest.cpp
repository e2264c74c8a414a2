/*
 * Runs the bank rules over a small hand-built pack, then loads and checks the shipped content as a
 * whole. The fixture starts from a bank that should raise no complaint; the other fixture tests
 * damage it and look for a line naming the place. They match by substring and tolerate extra
 * lines, whereas the sound-bank test demands an empty list.
 */
#include "Config/BankContentChecker.h"
#include "Config/ContentChecker.h"
#include "Config/ContentPack.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Hearthly::Merge::Config
{
namespace
{

using ::testing::Contains;
using ::testing::HasSubstr;

class BankContentCheckerTest : public ::testing::Test
{
  protected:
    BankContentCheckerTest()
    {
        GemBankItem gems;
        gems.TextKey = "GemsPack1";
        gems.GoogleStoreKey = "gems.small";
        gems.Value = 50;
        Pack.Bank._bankItems = {gems};
        CoinBankItem coins;
        coins.BankItemType = BankItemType::Coins;
        coins.TextKey = "CoinsPack1";
        coins.Price = 10;
        coins.ExtraGifts = {{ItemId::Coin, 2, 3}};
        Pack.Bank._coinItems = {coins};
        // This product key has to equal the gem pack's GoogleStoreKey, otherwise the sound bank
        // would already report an unknown store product.
        Pack.TestStore.Products = {{"gems.small", "0.99", "USD", "", true}};
    }

    // Reads Pack as it stands at the call, so a test makes its changes first.
    std::vector<std::string> Check()
    {
        std::vector<std::string> lines;
        BankContentChecker::Check(Pack, lines);
        // Texts are not loaded in this pack: only the bank's own rules speak.
        std::erase_if(lines, [](const std::string& line) { return line.find("texts/") == 0 || line.find("has no text") != std::string::npos; });
        return lines;
    }

    ContentPack Pack;
};

TEST_F(BankContentCheckerTest, ASoundBankHasNoProblems)
{
    EXPECT_TRUE(Check().empty());
}

TEST_F(BankContentCheckerTest, TwoPacksSharingAStoreProductIsAProblem)
{
    // The copy lands at index 1 with the key of entry 0, hence the complaint points back to
    // /BankItems/0.
    Pack.Bank._bankItems.push_back(Pack.Bank._bankItems[0]);
    EXPECT_THAT(Check(), Contains(HasSubstr("store product \"gems.small\" is already sold by /BankItems/0")));
}

TEST_F(BankContentCheckerTest, PackProblemsNameTheirPlace)
{
    // Four faults in one pack show that checking goes on after the first complaint.
    Pack.Bank._bankItems[0].GoogleStoreKey = "gems.unknown";
    Pack.Bank._bankItems[0].Value = 0;
    Pack.Bank._coinItems[0].Price = 0.5f;
    Pack.Bank._coinItems[0].ExtraGifts[0].Count = 0;
    const auto lines = Check();
    EXPECT_THAT(lines, Contains(HasSubstr("/BankItems/0/GoogleStoreKey: store product \"gems.unknown\" is not in")));
    EXPECT_THAT(lines, Contains(HasSubstr("/BankItems/0/Value")));
    EXPECT_THAT(lines, Contains(HasSubstr("/CoinItems/0/Price")));
    EXPECT_THAT(lines, Contains(HasSubstr("/CoinItems/0/ExtraGifts/0/Count")));
}

TEST(ShippedBankContentTest, TheShippedPacksLoadAndPassTheChecks)
{
    std::vector<std::string> problems;
    auto pack = ContentPack::Load(HEARTHLY_CONTENT_DIR, problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_TRUE(ContentChecker::Check(*pack).empty());
    EXPECT_EQ(pack->Bank.BankItems().size(), 3u);
    EXPECT_FALSE(pack->Bank.CoinItems().empty());
    EXPECT_FALSE(pack->Bank.EnergyItems().empty());
    EXPECT_EQ(pack->Bank.CoinItems()[0].BankItemType, BankItemType::Coins);
}

} // namespace
} // namespace Hearthly::Merge::Config
