/*
 * Turns JSON objects into the bank's packs and the test store's products. Each list is read with a
 * callback that fills one element. The three pack lists share ReadCommon, which also sets the
 * pack's type, and only gem packs read further members after it. Ranges, duplicates and links
 * between the two files are not judged here but in BankContentChecker.
 */
#include "Config/BankConfigReader.h"

#include "Config/JsonObjectReader.h"

namespace Hearthly::Merge::Config
{

namespace
{

void ReadSticker(JsonObjectReader& r, StickerInfo& sticker)
{
    r.String("TextKey", sticker.TextKey, false);
    r.Bool("IsEnabled", sticker.IsEnabled, false);
}

void ReadCommon(JsonObjectReader& r, BankItem& item, BankItemType type)
{
    // The list a pack stands in says what it is.
    item.BankItemType = type;
    r.String("TextKey", item.TextKey);
    r.Float("Price", item.Price, false);
    r.Bool("Advertisement", item.Advertisement, false);
    r.Sprite("Sprite", item.Sprite);
    r.Object("LeftSticker", [&item](JsonObjectReader& s) {
        ReadSticker(s, item.LeftSticker);
        // Starts as a known name, so a colour that the read leaves untouched gives Yellow and no
        // problem.
        std::string colour = "Yellow";
        s.String("StickerColor", colour, false);
        if (colour == "Green")
        {
            item.LeftSticker.StickerColor = StickerColor::Green;
        }
        else if (colour == "Yellow")
        {
            item.LeftSticker.StickerColor = StickerColor::Yellow;
        }
        else
        {
            // Names are matched exactly, so "green" is reported just like "Red". The sticker then
            // keeps the colour it had, Yellow for a new item.
            s.Context().Problem(s.MemberPointer("StickerColor"),
                                "unknown sticker colour \"" + colour + "\" (Yellow or Green)");
        }
    }, false);
    // The right sticker has no colour member, so the shared sticker fields are all there is to
    // read.
    r.Object("RightSticker", [&item](JsonObjectReader& s) { ReadSticker(s, item.RightSticker); }, false);
    // Level and count start at 1 in ExtraGift, so a gift that names only its item stands for one
    // unit of level 1.
    r.List<ExtraGift>("ExtraGifts", item.ExtraGifts, [](JsonObjectReader& g, ExtraGift& gift) {
        g.Kind("ItemId", gift.ItemId);
        g.Int("Level", gift.Level, false);
        g.Int("Count", gift.Count, false);
    }, false);
}

} // namespace

void BankConfigReader::ReadBank(JsonObjectReader& root, ScriptableObjectBankConfig& bank)
{
    root.List<GemBankItem>("BankItems", bank._bankItems, [](JsonObjectReader& r, GemBankItem& item) {
        ReadCommon(r, item, BankItemType::Gems);
        r.String("GoogleStoreKey", item.GoogleStoreKey, false);
        r.Int("Value", item.Value);
    });
    root.List<CoinBankItem>("CoinItems", bank._coinItems,
                            [](JsonObjectReader& r, CoinBankItem& item) { ReadCommon(r, item, BankItemType::Coins); });
    root.List<EnergBankItem>("EnergyItems", bank._energyItems, [](JsonObjectReader& r, EnergBankItem& item) {
        ReadCommon(r, item, BankItemType::Energy);
    });
}

void BankConfigReader::ReadTestStore(JsonObjectReader& root, TestStoreConfig& store)
{
    root.List<TestStoreProduct>("Products", store.Products, [](JsonObjectReader& r, TestStoreProduct& product) {
        r.String("ProductId", product.ProductId);
        r.String("LocalizedPrice", product.LocalizedPrice);
        r.String("IsoCurrencyCode", product.IsoCurrencyCode);
        r.String("Title", product.Title, false);
        r.Bool("AvailableToPurchase", product.AvailableToPurchase, false);
    });
}

} // namespace Hearthly::Merge::Config
