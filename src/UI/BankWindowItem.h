#pragma once

#include "Config/BankItem.h"
#include "Platform/Event.h"
#include "UI/Widgets/Panel.h"

#include <array>
#include <functional>
#include <string>

namespace Hearthly::Platform
{
class ILocalisation;
}

namespace Hearthly::Merge
{
class ISpritesConfig;
class IPurchaser;
} // namespace Hearthly::Merge

namespace Hearthly::Merge::Config
{
class IValuesConfig;
}

namespace Hearthly::Merge::Ads
{
class IAdsSystem;
}

namespace Hearthly::Merge::Ui
{

class Button;
class Image;
class Label;

// One pack in the bank: its picture, amount or name, stickers, up to three extra gifts, the buy
// button with the price and, for packs that allow it, the advertisement button. Items are pooled
// by the bank window and re-initialised for whatever pack a page shows.
class BankWindowItem final : public Panel
{
  public:
    static constexpr size_t GiftSlots = 3;
    static constexpr float Width = 480;
    static constexpr float Height = 150;

    // index: the item's place on the page, which names its buttons ("bank.item.N.buy", ".ad").
    BankWindowItem(int index, const Platform::ILocalisation& texts, const ISpritesConfig& sprites,
                   IPurchaser& purchaser, Ads::IAdsSystem& ads);

    // Shows a pack. For a gem pack the price is the store's; until the store is ready a placeholder
    // shows and Buy is disabled.
    void Init(const Config::BankItem& pack);
    // What the coins and energy gifts are worth, for a coin or energy pack's amount (none: the
    // pack shows its name only).
    void SetValues(const Config::IValuesConfig* values) { _values = values; }
    const Config::BankItem* Pack() const { return _pack; }
    // The per-frame refresh: the store's price once known, the advertisement button's state.
    void Refresh();

    // The bank window decides what a press does.
    std::function<void(const Config::BankItem&)> BuyPressed;
    std::function<void(const Config::BankItem&)> AdPressed;

    const std::string& AmountText() const;
    const std::string& PriceText() const;
    bool IsBuyEnabled() const;
    bool IsAdShown() const;
    bool IsAdEnabled() const;
    const std::string& AdText() const;
    // "x{count}" of each shown gift slot.
    std::vector<std::string> GiftTexts() const;

  private:
    void RefreshPrice();
    void RefreshAd();

    const Platform::ILocalisation& _texts;
    const ISpritesConfig& _sprites;
    IPurchaser& _purchaser;
    Ads::IAdsSystem& _ads;
    const Config::BankItem* _pack = nullptr;
    Image* _picture;
    Label* _amount;
    Panel* _leftSticker;
    Label* _leftStickerText;
    Panel* _rightSticker;
    Label* _rightStickerText;
    std::array<Panel*, GiftSlots> _gifts{};
    std::array<Image*, GiftSlots> _giftPictures{};
    std::array<Label*, GiftSlots> _giftCounts{};
    Button* _buy;
    Button* _ad;
    Platform::Subscriptions _subscriptions;
    const Config::IValuesConfig* _values = nullptr;
};

} // namespace Hearthly::Merge::Ui
