/*
 * Builds a card's widgets once in the constructor, then refills them for whatever pack Init is
 * given. Init writes what stays fixed while a pack is shown: picture, amount, stickers, gifts and
 * whether the advertisement button is there. It ends in Refresh, which can be repeated to poll the
 * purchaser and the advertisement system for the parts that change with time. Presses go out
 * through the two callbacks with the current pack. The pack is kept by pointer, so it must outlive
 * its time on the card, and SetValues has to come before Init for the worth of the gifts to be
 * counted.
 */
#include "UI/BankWindowItem.h"

#include "Config/IValuesConfig.h"

#include "GameController/ISpritesConfig.h"
#include "AdsSystem/IAdsSystem.h"
#include "Platform/Format.h"
#include "Platform/ILocalisation.h"
#include "PurchaseSystem/IPurchaser.h"
#include "UI/UiStyle.h"
#include "UI/Widgets/Button.h"
#include "UI/Widgets/Image.h"
#include "UI/Widgets/Label.h"

#include <cmath>
#include <cstdio>

#include <algorithm>

namespace Hearthly::Merge::Ui
{

namespace
{
constexpr Platform::Color StickerYellow = {250, 204, 64, 255};
constexpr Platform::Color StickerGreen = {106, 178, 72, 255};
constexpr Platform::Color StickerRed = {222, 62, 52, 255};

// A whole price loses its decimals and any other is printed with one: 20 gives "20" and 2.5 gives
// "2.5".
std::string PriceNumber(float price)
{
    // Prices are whole gems as a rule; a fraction is shown as authored.
    if (std::floor(price) == price)
    {
        return std::to_string(static_cast<int64_t>(price));
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(price));
    return text;
}

// Formats a countdown as hours, minutes and seconds: 3725 gives 3725 / 3600 = 1, 62 % 60 = 2 and
// 3725 % 60 = 5, so "01:02:05". Hours are not wrapped into days, so 100 hours read "100:00:00".
std::string Clock(int32_t seconds)
{
    // A negative value would put minus signs inside the clock, so an overdue countdown reads
    // "00:00:00".
    if (seconds < 0)
    {
        seconds = 0;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, (seconds / 60) % 60, seconds % 60);
    return text;
}
} // namespace

// Creates the full set of widgets up front, so that Init has only contents and visibility to
// change. Until the first Init there is no pack, and presses on the buttons do nothing.
BankWindowItem::BankWindowItem(int index, const Platform::ILocalisation& texts, const ISpritesConfig& sprites,
                               IPurchaser& purchaser, Ads::IAdsSystem& ads)
    : Panel("bank.item." + std::to_string(index), UiStyle::CreamShade), _texts(texts), _sprites(sprites),
      _purchaser(purchaser), _ads(ads)
{
    const std::string name = Name();
    CornerRadius = 20;
    Border = UiStyle::PanelBorder;
    BorderThickness = 2;
    BlocksPointer = true;

    _picture = &Add<Image>(name + ".picture");
    _picture->Place(Anchor::Left, {14, 0}, {96, 96});

    _amount = &Add<Label>(name + ".amount");
    // Two lines' room over the gifts: a long name with its worth wraps.
    _amount->Place(Anchor::TopLeft, {122, 12}, {200, 50});
    _amount->FontSize = UiStyle::CaptionSize;
    _amount->Bold = true;
    _amount->Colour = UiStyle::Ink;
    _amount->Align = Platform::TextAlign::Left;

    for (size_t i = 0; i < GiftSlots; ++i)
    {
        auto& slot = Add<Panel>(name + ".gift" + std::to_string(i), UiStyle::Cream);
        // A step of 66 for slots 60 wide leaves a gap of 6: the slots start at 122, 188 and 254.
        slot.Place(Anchor::TopLeft, {122 + 66.0f * static_cast<float>(i), 66}, {60, 60});
        slot.CornerRadius = 12;
        slot.BlocksPointer = false;
        slot.Visible = false;
        _gifts[i] = &slot;
        _giftPictures[i] = &slot.Add<Image>(slot.Name() + ".picture");
        _giftPictures[i]->Stretch(6, 4, 6, 12);
        _giftCounts[i] = &slot.Add<Label>(slot.Name() + ".count");
        _giftCounts[i]->Place(Anchor::Bottom, {0, -2}, {60, 18});
        _giftCounts[i]->FontSize = UiStyle::SmallSize;
        _giftCounts[i]->Bold = true;
        _giftCounts[i]->Colour = UiStyle::Ink;
    }

    // The negative offsets let the stickers overhang the card's top corners.
    _leftSticker = &Add<Panel>(name + ".sticker.left", StickerYellow);
    _leftSticker->Place(Anchor::TopLeft, {-6, -10}, {110, 28});
    _leftSticker->CornerRadius = 14;
    _leftSticker->BlocksPointer = false;
    _leftStickerText = &_leftSticker->Add<Label>(name + ".sticker.left.text");
    _leftStickerText->Stretch();
    _leftStickerText->FontSize = UiStyle::SmallSize;
    _leftStickerText->Bold = true;
    _leftStickerText->Colour = UiStyle::Ink;

    _rightSticker = &Add<Panel>(name + ".sticker.right", StickerRed);
    _rightSticker->Place(Anchor::TopRight, {6, -10}, {80, 28});
    _rightSticker->CornerRadius = 14;
    _rightSticker->BlocksPointer = false;
    _rightStickerText = &_rightSticker->Add<Label>(name + ".sticker.right.text");
    _rightStickerText->Stretch();
    _rightStickerText->FontSize = UiStyle::SmallSize;
    _rightStickerText->Bold = true;
    _rightStickerText->Colour = UiStyle::Light;

    _buy = &Add<Button>(name + ".buy");
    _buy->Place(Anchor::TopRight, {-14, 22}, {140, 52});
    _buy->Normal = UiStyle::Green;
    _buy->PressedColour = UiStyle::GreenPressed;
    _buy->CornerRadius = 26;
    _buy->FontSize = 20;
    // The pack is read at the moment of the press, not captured here, so a reused card reports the
    // pack it shows now. The callback is tested because calling an empty std::function throws.
    _subscriptions += _buy->Clicked.Subscribe([this] {
        if (_pack != nullptr && BuyPressed)
        {
            BuyPressed(*_pack);
        }
    });

    _ad = &Add<Button>(name + ".ad");
    _ad->Place(Anchor::TopRight, {-14, 84}, {140, 44});
    _ad->Normal = UiStyle::Blue;
    _ad->PressedColour = UiStyle::BluePressed;
    _ad->CornerRadius = 22;
    _ad->FontSize = 16;
    _subscriptions += _ad->Clicked.Subscribe([this] {
        if (_pack != nullptr && AdPressed)
        {
            AdPressed(*_pack);
        }
    });
}

// Every part is written again, whichever pack was shown before, because a reused card still holds
// the last pack's contents.
void BankWindowItem::Init(const Config::BankItem& pack)
{
    _pack = &pack;
    _picture->Sprite = pack.Sprite;
    if (pack.BankItemType == BankItemType::Gems)
    {
        // The cast relies on packs of type Gems really being GemBankItem objects; RefreshPrice
        // relies on the same rule.
        _amount->Text = std::to_string(static_cast<const Config::GemBankItem&>(pack).Value);
    }
    else
    {
        _amount->Text = _texts.GetTranslation("UI/" + pack.TextKey);
        // The coins (or energy) the pack's gifts are worth once collected.
        int64_t worth = 0;
        // Adds up the gifts of the pack's own kind. With values {1, 5, 20}, two gifts of level 3
        // use index 2 and give 20 * 2 = 40, shown as "name: 40". Energy gifts in a coin pack add
        // nothing.
        if (_values != nullptr)
        {
            const ItemId kind = pack.BankItemType == BankItemType::Coins ? ItemId::Coin : ItemId::EnergyBall;
            const auto& values = (kind == ItemId::Coin ? _values->CoinsValues() : _values->EnergyValues()).Values;
            // Goes through the whole gift list, so gifts beyond the slots that can be drawn still
            // count towards the worth.
            for (const Config::ExtraGift& gift : pack.ExtraGifts)
            {
                // Levels start at 1 and the table at 0; a level of 0 or less is taken as level 1.
                // A level past the table's end is skipped by the bounds check below.
                const auto index = static_cast<size_t>(std::max(1, gift.Level) - 1);
                if (gift.ItemId == kind && index < values.size())
                {
                    // The cast comes before the multiplication so that the product is formed in 64
                    // bits.
                    worth += static_cast<int64_t>(values[index]) * std::max(0, gift.Count);
                }
            }
        }
        if (worth > 0)
        {
            _amount->Text = Platform::Format("{0}: {1}", _amount->Text, worth);
        }
    }
    _leftSticker->Visible = pack.LeftSticker.IsEnabled;
    // Any colour other than green falls back to yellow; the right sticker keeps the red set in the
    // constructor.
    _leftSticker->Fill = pack.LeftSticker.StickerColor == Config::StickerColor::Green ? StickerGreen : StickerYellow;
    _leftStickerText->Text = pack.LeftSticker.IsEnabled ? _texts.GetTranslation(pack.LeftSticker.TextKey) : "";
    _rightSticker->Visible = pack.RightSticker.IsEnabled;
    _rightStickerText->Text = pack.RightSticker.IsEnabled ? _texts.GetTranslation(pack.RightSticker.TextKey) : "";
    // Clears the slots first, or a pack with one gift would keep the second and third of the pack
    // before it.
    for (size_t i = 0; i < GiftSlots; ++i)
    {
        _gifts[i]->Visible = false;
        _giftCounts[i]->Text.clear();
    }
    // Stops at whichever ends first, the slots or the gifts, so a longer list is cut to the first
    // three.
    for (size_t i = 0; i < GiftSlots && i < pack.ExtraGifts.size(); ++i)
    {
        const Config::ExtraGift& gift = pack.ExtraGifts[i];
        _gifts[i]->Visible = true;
        _giftPictures[i]->Sprite = _sprites.GetTile(gift.ItemId, gift.Level);
        _giftCounts[i]->Text = Platform::Format("x{0}", gift.Count);
    }
    // Must be set before Refresh, since RefreshAd leaves a hidden button alone.
    _ad->Visible = pack.BankItemType != BankItemType::Gems && pack.Advertisement;
    Refresh();
}

void BankWindowItem::Refresh()
{
    // A pooled card that has not been given a pack can still be refreshed. RefreshPrice and
    // RefreshAd use the pack without a test and depend on this one.
    if (_pack == nullptr)
    {
        return;
    }
    RefreshPrice();
    RefreshAd();
}

void BankWindowItem::RefreshPrice()
{
    if (_pack->BankItemType != BankItemType::Gems)
    {
        _buy->Text = PriceNumber(_pack->Price);
        _buy->Icon = std::string(UiStyle::GemsIcon);
        // The same button may have been disabled while the card showed a gem pack that was waiting
        // for its price.
        _buy->Enabled = true;
        return;
    }
    // The store's price, once it has answered; until then a placeholder and no Buy.
    const auto& gems = static_cast<const Config::GemBankItem&>(*_pack);
    // A pack without a store key is not looked up; it is handled like a price that has not
    // arrived.
    const std::string price = gems.GoogleStoreKey.empty() ? std::string() : _purchaser.GetLocalizedItemPrice(gems.GoogleStoreKey);
    // Removes the gem icon that a coin or energy pack may have left on the button.
    _buy->Icon.clear();
    if (price.empty())
    {
        _buy->Text = _texts.GetTranslation("UI/Bank_PriceLoading");
        _buy->Enabled = false;
    }
    else
    {
        _buy->Text = price;
        _buy->Enabled = true;
    }
}

// While views are available the button shows how many remain, such as "3/5" after its caption;
// otherwise it is disabled and counts down, 90 seconds reading "00:01:30". Coins and energy have
// separate counts and timers but share the maximum.
void BankWindowItem::RefreshAd()
{
    if (!_ad->Visible)
    {
        return;
    }
    const bool energy = _pack->BankItemType == BankItemType::Energy;
    const bool canShow = energy ? _ads.IsEnergyAdCanBeShown() : _ads.IsCoinsAdCanBeShown();
    _ad->Enabled = canShow;
    if (canShow)
    {
        const int32_t remain = energy ? _ads.RemainCountForEnergyMarket() : _ads.RemainCountForCoinsMarket();
        _ad->Text = Platform::Format("{0} {1}/{2}", _texts.GetTranslation("Wnd_Bank_Advertisement"), remain,
                                     _ads.MaxAdViews());
    }
    else
    {
        _ad->Text = Clock(energy ? _ads.RemainTimeForEnergy() : _ads.RemainTimeForCoins());
    }
}

const std::string& BankWindowItem::AmountText() const
{
    return _amount->Text;
}

const std::string& BankWindowItem::PriceText() const
{
    return _buy->Text;
}

bool BankWindowItem::IsBuyEnabled() const
{
    return _buy->Enabled;
}

bool BankWindowItem::IsAdShown() const
{
    return _ad->Visible;
}

// Visibility is tested too, because a hidden button keeps the enabled state of an earlier pack.
bool BankWindowItem::IsAdEnabled() const
{
    return _ad->Visible && _ad->Enabled;
}

// Meaningful only while IsAdShown is true, as the text of a hidden button is not updated.
const std::string& BankWindowItem::AdText() const
{
    return _ad->Text;
}

// Hidden slots are left out, so the result holds from zero to three texts in slot order.
std::vector<std::string> BankWindowItem::GiftTexts() const
{
    std::vector<std::string> texts;
    for (size_t i = 0; i < GiftSlots; ++i)
    {
        if (_gifts[i]->Visible)
        {
            texts.push_back(_giftCounts[i]->Text);
        }
    }
    return texts;
}

} // namespace Hearthly::Merge::Ui
