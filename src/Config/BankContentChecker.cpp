/*
 * Cross-checks the loaded bank against the test store's products and the texts, appending one line
 * per problem. Test store products come first, because the gem packs are then compared with the
 * identifiers gathered from them. Coin packs, energy packs and the window texts follow. Packs of
 * all three kinds pass through CheckCommon, which looks texts up with NeedText. Comparisons with
 * an unreadable file are skipped, so one broken file does not cause a problem for each reference
 * to it.
 */
#include "Config/BankContentChecker.h"

#include "Config/BankConfigReader.h"
#include "Config/ContentPack.h"
#include "Config/ContentProblems.h"

#include <cmath>
#include <map>
#include <set>

namespace Hearthly::Merge::Config
{

namespace
{

// Texts the bank's windows look up besides the packs' own.
constexpr const char* WindowKeys[] = {
    "UI/Wnd_Bank_CaptionCoins", "UI/Wnd_Bank_CaptionEnergy", "UI/Wnd_Bank_CaptionGems", "Wnd_Bank_Advertisement",
    "UI/Bank_PriceLoading", "UI/TakeBonuses_Caption", "UI/TakeBonuses_Take",
    "UI/Retention_Caption", "UI/Retention_Text", "UI/Retention_Take", "UI/TestStore_Caption",
    "UI/TestStore_Text", "UI/TestStore_Buy", "UI/TestStore_Cancel", "UI/TestStore_Fail", "UI/Ad_Caption",
    "UI/Ad_Close", "UI/Ad_Skip",
};

// One checking pass. It holds a reference to the pack, which must outlive it.
class Run
{
  public:
    Run(const ContentPack& pack, std::vector<std::string>& lines) : _pack(pack), _problems(lines) {}

    void Check()
    {
        const std::string file(BankConfigReader::BankFile);
        // Without a readable bank nothing else is checked either, not even the test store's
        // products or the window texts.
        if (!_pack.IsReadable(file))
        {
            return;
        }
        // Stays empty when the test store is unreadable, which is why the gem loop asks about that
        // file again before searching it.
        std::set<std::string> sold;
        if (_pack.IsReadable(BankConfigReader::TestStoreFile))
        {
            std::set<std::string> seen;
            for (size_t i = 0; i < _pack.TestStore.Products.size(); ++i)
            {
                const auto& product = _pack.TestStore.Products[i];
                const std::string place = "/Products/" + std::to_string(i);
                if (product.ProductId.empty())
                {
                    _problems.Add(BankConfigReader::TestStoreFile, place + "/ProductId", "empty product identifier");
                }
                else if (!seen.insert(product.ProductId).second)
                {
                    _problems.Add(BankConfigReader::TestStoreFile, place + "/ProductId",
                                  "product \"" + product.ProductId + "\" is listed twice");
                }
                if (product.LocalizedPrice.empty() || product.IsoCurrencyCode.size() != 3)
                {
                    _problems.Add(BankConfigReader::TestStoreFile, place,
                                  "a product needs a price and a three-letter currency code");
                }
                // Faulty products are added too, so a pack that refers to one is not reported as
                // well. An empty identifier does no harm here, as packs without a key skip the
                // lookup.
                sold.insert(product.ProductId);
            }
        }

        // One store product must grant one pack: a purchase of a shared product would grant both.
        std::map<std::string, size_t> firstWithKey;
        const auto& gems = _pack.Bank.BankItems();
        for (size_t i = 0; i < gems.size(); ++i)
        {
            const GemBankItem& item = gems[i];
            const std::string place = "/BankItems/" + std::to_string(i);
            // Gem packs are paid for in the store, so their Price is not checked and no "UI/" text
            // is asked for.
            CheckCommon(item, place, false);
            if (item.Value <= 0)
            {
                _problems.Add(file, place + "/Value", "a gem pack must grant at least one gem");
            }
            // An empty key means the pack is not offered in the store. Skipping it keeps several
            // such packs from counting as duplicates of one another.
            if (item.GoogleStoreKey.empty())
            {
                continue;
            }
            // The map keeps the first index for a key. With keys "g1", "g2", "g1", pack 2 is
            // reported against /BankItems/0, and a later "g1" would name pack 0 again.
            auto [it, inserted] = firstWithKey.emplace(item.GoogleStoreKey, i);
            if (!inserted)
            {
                _problems.Add(file, place + "/GoogleStoreKey",
                              "store product \"" + item.GoogleStoreKey + "\" is already sold by /BankItems/" +
                                  std::to_string(it->second) + "; one purchase would grant both packs");
            }
            if (_pack.IsReadable(BankConfigReader::TestStoreFile) && sold.count(item.GoogleStoreKey) == 0)
            {
                _problems.Add(file, place + "/GoogleStoreKey",
                              "store product \"" + item.GoogleStoreKey + "\" is not in " +
                                  std::string(BankConfigReader::TestStoreFile));
            }
        }
        const auto& coins = _pack.Bank.CoinItems();
        for (size_t i = 0; i < coins.size(); ++i)
        {
            CheckCommon(coins[i], "/CoinItems/" + std::to_string(i), true);
        }
        const auto& energy = _pack.Bank.EnergyItems();
        for (size_t i = 0; i < energy.size(); ++i)
        {
            CheckCommon(energy[i], "/EnergyItems/" + std::to_string(i), true);
        }
        // These keys belong to the windows and not to a pack, so they are checked once per run and
        // reported at the root.
        if (_pack.IsReadable(ContentPack::TextsFile))
        {
            for (const char* key : WindowKeys)
            {
                if (!_pack.Texts.Contains(key))
                {
                    _problems.Add(ContentPack::TextsFile, "/", "no text for the bank's key \"" + std::string(key) + "\"");
                }
            }
        }
    }

  private:
    void CheckCommon(const BankItem& item, const std::string& place, bool paidWithGems)
    {
        const std::string file(BankConfigReader::BankFile);
        if (item.TextKey.empty())
        {
            _problems.Add(file, place + "/TextKey", "a pack needs a text key");
        }
        else
        {
            // A gem pack with key "Small" needs the text "Bank/Small"; a coin or energy pack needs
            // "UI/Small" as well.
            NeedText("Bank/" + item.TextKey, place + "/TextKey");
            if (paidWithGems)
            {
                NeedText("UI/" + item.TextKey, place + "/TextKey");
            }
        }
        // Written as a negated condition so that NaN fails along with infinity and anything below
        // 1: 0.5 is reported, 1.0 passes. Packs marked Advertisement need a price too.
        if (paidWithGems && !(std::isfinite(item.Price) && item.Price >= 1.0f))
        {
            _problems.Add(file, place + "/Price", "a coin or energy pack costs at least one gem");
        }
        // The text of a disabled sticker is not looked at, so it may be empty or unknown.
        if (item.LeftSticker.IsEnabled)
        {
            NeedText(item.LeftSticker.TextKey, place + "/LeftSticker/TextKey");
        }
        if (item.RightSticker.IsEnabled)
        {
            NeedText(item.RightSticker.TextKey, place + "/RightSticker/TextKey");
        }
        if (item.ExtraGifts.size() > 3)
        {
            _problems.Add(file, place + "/ExtraGifts", "a pack shows at most 3 extra gifts");
        }
        // Gifts beyond the third are still checked, so one run lists their problems too.
        for (size_t g = 0; g < item.ExtraGifts.size(); ++g)
        {
            const ExtraGift& gift = item.ExtraGifts[g];
            const std::string at = place + "/ExtraGifts/" + std::to_string(g);
            // Both ends are allowed: 1 and 20 pass, 0 and 21 are reported.
            if (gift.Count < 1 || gift.Count > BankContentChecker::MaxGiftCount)
            {
                _problems.Add(file, at + "/Count",
                              "a gift's count must be 1 to " + std::to_string(BankContentChecker::MaxGiftCount));
            }
            if (gift.Level < 1)
            {
                _problems.Add(file, at + "/Level", "levels count from 1");
            }
        }
    }

    void NeedText(const std::string& key, const std::string& place)
    {
        // Comes before the readability test because an empty key is wrong whatever the texts hold.
        // Pack names arrive with a prefix, so only a sticker's key can be empty here, as the
        // message says.
        if (key.empty())
        {
            _problems.Add(BankConfigReader::BankFile, place, "an enabled sticker needs a text key");
            return;
        }
        if (_pack.IsReadable(ContentPack::TextsFile) && !_pack.Texts.Contains(key))
        {
            _problems.Add(BankConfigReader::BankFile, place,
                          "text key \"" + key + "\" has no text in " + std::string(ContentPack::TextsFile));
        }
    }

    const ContentPack& _pack;
    ContentProblems _problems;
};

} // namespace

void BankContentChecker::Check(const ContentPack& pack, std::vector<std::string>& lines)
{
    Run(pack, lines).Check();
}

} // namespace Hearthly::Merge::Config
