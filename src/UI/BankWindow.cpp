/*
 * Sells gem, coin and energy packs on three tabs that share one fixed set of item slots. Init
 * chooses the page and Fill loads its packs into the slots, so a page change needs both, in that
 * order. A tap in a slot comes back through its callbacks: a purchase goes to the purchaser, after
 * taking gems for coins or energy, while an advertisement runs as a coroutine that grants the pack
 * once watched.
 */
#include "UI/BankWindow.h"

#include "Config/IBankConfig.h"
#include "GameMessageSystem/IGameMessages.h"
#include "Hearthly.AdsSystem/IAdsSystem.h"
#include "Platform/ILocalisation.h"
#include "PlayerInfo/IPlayerInfo.h"
#include "PurchaseSystem/IPurchaser.h"
#include "UI/BankWindowItem.h"
#include "UI/UiStyle.h"
#include "UI/Widgets/Button.h"
#include "UI/Widgets/Label.h"

namespace Hearthly::Merge::Ui
{

namespace
{
constexpr float ContentWidth = 510;
constexpr float ContentHeight = 820;
constexpr float ItemsTop = 150;

// The page number is the numeric value of BankItemType, here as in the tab loop and in Init.
// Reordering the enum would mix up captions and tabs; numbers other than 1 and 2 fall back to
// gems.
const char* TabKey(int page)
{
    switch (page)
    {
    case 1: return "UI/Wnd_Bank_CaptionCoins";
    case 2: return "UI/Wnd_Bank_CaptionEnergy";
    default: return "UI/Wnd_Bank_CaptionGems";
    }
}
} // namespace

BankWindow::BankWindow(Services services)
    : Window(WindowName, services.Tweens, {ContentWidth, ContentHeight}), _s(services), _scope(&services.Log)
{
    Panel& content = Content();
    content.Fill = UiStyle::Cream;
    content.CornerRadius = 32;
    content.Border = UiStyle::PanelBorder;
    content.BorderThickness = 4;
    content.BlocksPointer = true;

    _caption = &content.Add<Label>("bank.caption");
    _caption->Place(Anchor::Top, {0, 18}, {360, 44});
    _caption->FontSize = 32;
    _caption->Bold = true;
    _caption->Colour = UiStyle::Ink;

    auto& close = content.Add<Button>("bank.close", std::string(UiStyle::CloseGlyph));
    close.Place(Anchor::TopRight, {-14, 14}, {52, 52});
    close.Normal = UiStyle::Round;
    close.PressedColour = UiStyle::RoundPressed;
    close.TextColour = UiStyle::Ink;
    close.CornerRadius = 26;
    _subscriptions += close.Clicked.Subscribe([this] { Hide(); });

    for (int page = 0; page < 3; ++page)
    {
        auto& tab = content.Add<Button>("bank.page." + std::to_string(page), _s.Texts.GetTranslation(TabKey(page)));
        // Tabs start at x 20, 180 and 340 and are 150 wide, which leaves gaps of 10 and ends the
        // last one at 490 of the 510 wide content.
        tab.Place(Anchor::TopLeft, {20 + 160.0f * static_cast<float>(page), 78}, {150, 52});
        tab.CornerRadius = 24;
        tab.FontSize = 20;
        _tabs[static_cast<size_t>(page)] = &tab;
        _subscriptions += tab.Clicked.Subscribe([this, page] {
            Init(static_cast<BankItemType>(page));
            Fill();
        });
    }

    // The slots are created once, hidden, and reused by every page; Fill decides which of them
    // show.
    for (size_t i = 0; i < MaxItems; ++i)
    {
        auto& item = content.Add<BankWindowItem>(static_cast<int>(i), _s.Texts, _s.Sprites, _s.Purchaser, _s.Ads);
        item.SetValues(_s.Values);
        item.Place(Anchor::Top, {0, ItemsTop + (BankWindowItem::Height + 14) * static_cast<float>(i)},
                   {BankWindowItem::Width, BankWindowItem::Height});
        item.Visible = false;
        item.BuyPressed = [this](const Config::BankItem& pack) { BuyButtonClicked(pack); };
        item.AdPressed = [this](const Config::BankItem& pack) { AdsButtonClicked(pack); };
        _items[i] = &item;
    }
    // Selects the page without filling it; the slots stay hidden until Show or a tab tap calls
    // Fill.
    Init(BankItemType::Gems);
}

BankWindow::~BankWindow()
{
    // A waiting WatchAdFor uses _s and calls Hide through this, so the scope is cleared while the
    // window's members still exist.
    _scope.Clear();
}

void BankWindow::Start()
{
    _s.Purchaser.Initialize();
}

// Changes the page, the caption and the tab colours but not the slots, which keep the old page's
// packs until Fill runs.
void BankWindow::Init(BankItemType bankItemType)
{
    _page = bankItemType;
    _caption->Text = _s.Texts.GetTranslation(TabKey(static_cast<int>(bankItemType)));
    for (size_t page = 0; page < _tabs.size(); ++page)
    {
        const bool current = static_cast<int>(page) == static_cast<int>(bankItemType);
        _tabs[page]->Normal = current ? UiStyle::Orange : UiStyle::CreamShade;
        _tabs[page]->TextColour = current ? UiStyle::Light : UiStyle::Ink;
    }
}

void BankWindow::Fill()
{
    std::vector<const Config::BankItem*> packs;
    switch (_page)
    {
    case BankItemType::Gems:
        for (const auto& item : _s.Bank.BankItems())
        {
            packs.push_back(&item);
        }
        break;
    case BankItemType::Coins:
        for (const auto& item : _s.Bank.CoinItems())
        {
            packs.push_back(&item);
        }
        break;
    case BankItemType::Energy:
        for (const auto& item : _s.Bank.EnergyItems())
        {
            packs.push_back(&item);
        }
        break;
    }
    // With two packs, slots 0 and 1 show and the rest hide. Packs past MaxItems get no slot.
    for (size_t i = 0; i < MaxItems; ++i)
    {
        _items[i]->Visible = i < packs.size();
        if (i < packs.size())
        {
            _items[i]->Init(*packs[i]);
        }
    }
}

void BankWindow::Show()
{
    Fill();
    Window::Show();
}

void BankWindow::Hide()
{
    Window::Hide();
}

void BankWindow::Update()
{
    if (!IsOpen())
    {
        return;
    }
    for (BankWindowItem* item : _items)
    {
        // Hidden slots are passed over: they may never have been given a pack, or may still hold
        // one from another page.
        if (item->Visible)
        {
            item->Refresh();
        }
    }
}

const std::string& BankWindow::CaptionText() const
{
    return _caption->Text;
}

std::vector<const BankWindowItem*> BankWindow::ShownItems() const
{
    std::vector<const BankWindowItem*> shown;
    for (const BankWindowItem* item : _items)
    {
        if (item->Visible)
        {
            shown.push_back(item);
        }
    }
    return shown;
}

void BankWindow::BuyButtonClicked(const Config::BankItem& pack)
{
    if (pack.BankItemType == BankItemType::Gems)
    {
        // The static_cast checks nothing at run time. It relies on BankItemType matching the
        // pack's real class, so a config entry must not carry another type's tag.
        _s.Purchaser.BuyGemsPack(static_cast<const Config::GemBankItem&>(pack));
        return;
    }
    // The price is compared first, so TakeGems is not called when the gems fall short. At a price
    // of 10, a player with 8 gems gets the message, and one with 12 has 10 taken. A refusal by
    // TakeGems leads to the same message.
    if (pack.Price > static_cast<float>(_s.PlayerInfo.Gems()) ||
        !_s.PlayerInfo.TakeGems(static_cast<int32_t>(pack.Price)))
    {
        _s.GameMessages.SendNoGemsGameMessage();
        return;
    }
    // The gems are already taken here, so both branches only have to grant the pack.
    if (pack.BankItemType == BankItemType::Coins)
    {
        _s.Purchaser.BuyCoinsPack(static_cast<const Config::CoinBankItem&>(pack));
    }
    else
    {
        _s.Purchaser.BuyEnergyPack(static_cast<const Config::EnergBankItem&>(pack));
    }
}

void BankWindow::AdsButtonClicked(const Config::BankItem& pack)
{
    if (pack.BankItemType == BankItemType::Gems || !pack.Advertisement)
    {
        return;
    }
    // The pack is configuration, alive for the whole game: the result is granted for it even when
    // the window has been closed or shows another page by then.
    AdRequested.Raise(pack);
    // Spawned after AdRequested is raised, so its listeners are told of the pack before the
    // advertisement is asked for.
    _scope.Spawn(WatchAdFor(&pack));
}

Platform::Task<void> BankWindow::WatchAdFor(const Config::BankItem* pack)
{
    bool watched = false;
    if (pack->BankItemType == BankItemType::Energy)
    {
        watched = co_await _s.Ads.ShowAdsForEnergyMarket();
    }
    else
    {
        watched = co_await _s.Ads.ShowAdsForCoinsMarket();
    }
    // An advertisement that was not watched grants nothing and leaves the window as it is.
    if (!watched)
    {
        co_return;
    }
    // Calls the purchaser directly instead of going through BuyButtonClicked, which would take
    // gems for a pack already paid for by watching.
    if (pack->BankItemType == BankItemType::Energy)
    {
        _s.Purchaser.BuyEnergyPack(static_cast<const Config::EnergBankItem&>(*pack));
    }
    else
    {
        _s.Purchaser.BuyCoinsPack(static_cast<const Config::CoinBankItem&>(*pack));
    }
    Hide();
}

} // namespace Hearthly::Merge::Ui
